// Position lines, one per input line, each prefixed with "position " and applied to the
// position the previous one left. A FEN the checks refuse must leave the position and its
// history exactly as they were; every other line must leave a consistent position whose key
// is the last one in the game history (move lists past 256 plies wrap the history), and each
// refused move token must have left the position as it was.
#include "fuzz/harness.h"
#include "uci/commands.h"

namespace {

constexpr std::size_t line_capacity = 65534;  // the command loop's buffer
char line[line_capacity];
Memory_Output* output;

struct State {
  Bitboard position;
  u64 history[1000];
  u16 ply;
};
State before;

void Save(const Bitboard& p) {
  before.position = p;
  std::memcpy(before.history, game_history, sizeof game_history);
  before.ply = game_ply;
}

bool Unchanged(const Bitboard& p) {
  return std::memcmp(&before.position, &p, sizeof p) == 0 &&
         std::memcmp(before.history, game_history, sizeof game_history) == 0 && before.ply == game_ply;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Zobrist_Init();
  static Memory_Output capture;
  output = &capture;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bitboard p;
  Clear_Position(p);
  History_Reset();
  game_ply = 0;
  constexpr std::size_t prefix = 9;  // "position "
  std::memcpy(line, "position ", prefix);
  int lines = 0;
  For_Each_Line(data, size, line + prefix, sizeof line - prefix, [&](const char*, std::size_t) {
    if (++lines > 16) return;  // a few commands show what one keeps for the next
    Save(p);
    output->Restart();
    Position_Command(p, line);
    const char* said = output->Text();
    if (std::strstr(said, "WARNING ! fen error: ")) {
      HARNESS_REQUIRE(Unchanged(p), "a refused FEN changed the position or its history");
      return;
    }
    HARNESS_REQUIRE(Position_Inconsistency(p) == nullptr, Position_Inconsistency(p));
    HARNESS_REQUIRE(game_ply < 256, "game ply past the 8-bit counter");
    HARNESS_REQUIRE(game_history[game_ply] == p.hash_key, "last history slot is not the position's key");
    // A refused token keeps the position, so its slot repeats the key before it; a move played
    // changes the side to move, so its key differs. Fewer than 256 characters of moves cannot
    // wrap the history.
    const char* moves = std::strstr(line, "moves ");
    if (moves && std::strlen(moves + 6) < 256) {
      int refused = 0, kept = 0;
      for (const char* at = said; (at = std::strstr(at, "WARNING ! moves error\n")); ++at) ++refused;
      for (int n = 1; n <= game_ply; ++n) kept += game_history[n] == game_history[n - 1];
      HARNESS_REQUIRE(kept == refused, "a refused move changed the position, or a move played kept it");
    }
  });
  return 0;
}

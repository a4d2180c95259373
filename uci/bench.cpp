/*
 * Runs a fixed list of positions through Handle_Command, the same entry the command loop uses, and
 * reports node counts and speed. The text of each search is captured, reduced to a Result by
 * Read_Output and then printed as one line. The board and the hash table live on from one position
 * to the next, so ucinewgame goes ahead of every search. Bench_Arguments checks the settings
 * beforehand; Run_Bench takes them as they come.
 */
#include "uci/bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os.h"
#include "platform/output.h"
#include "uci/commands.h"

namespace {

// Openings, middlegames, endgames, mates for either side, promotions, en passant, castling,
// a game-history repetition, a stalemate and a side already mated. Text after "position ".
const char* const positions[] = {
    "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "fen rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "fen r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "fen rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 7",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "fen r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13",
    "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "fen 2kr3r/ppp2ppp/2n1b3/2b1P3/8/2N2N2/PPP2PPP/R1B1K2R b KQ - 3 11",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen 8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "fen 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "fen 1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "fen 8/5pk1/6p1/8/3R4/6P1/r4P1K/8 w - - 0 1",
    "fen 8/8/8/3k4/8/8/3r4/K2Q4 w - - 0 1",
    "fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "fen 3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1",
    "fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
    "fen r1b3kr/ppp1Bp1p/1b6/n2P4/2p3q1/2Q2N2/P4PPP/RN2R1K1 w - - 1 1",
    "fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1",
    "fen 8/8/8/8/8/1k6/p7/7K b - - 0 1",
    "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "fen rnbqkbnr/pp1ppppp/8/8/2pPP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3",
    "fen 8/8/8/KPp4r/8/8/8/7k w - c6 0 2",
    "startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6",
    "fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",
};
constexpr int position_count = int(sizeof positions / sizeof positions[0]);

struct Result {
  u64 nodes = 0;
  std::string bestmove;
  std::string problems;  // diagnostic lines the engine wrote
};

// Adds up the nodes of the iteration lines ("info  nps ..."); root lines count root moves only.
Result Read_Output(const std::string& text) {
  Result r;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline still counts; at then lands one past the size and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("info  nps ", 0) == 0) {
      // The 7 below is the length of " nodes ", and strtoull stops at the first character that is
      // no digit, so " nodes 1234 x" adds 1234.
      const std::size_t nodes = line.find(" nodes ");
      if (nodes != std::string::npos) r.nodes += std::strtoull(line.c_str() + nodes + 7, nullptr, 10);
    } else if (line.rfind("bestmove ", 0) == 0) {
      // Everything after the 9 characters of the keyword is kept, and a later bestmove line
      // replaces an earlier one.
      r.bestmove = line.substr(9);
    } else if (line.rfind("ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0) {
      r.problems += line + "\n";
    }
  }
  return r;
}

// A whole-number argument from low to high, 0 otherwise.
int Number_In(const char* text, long low, long high) {
  char* end = nullptr;
  // strtol alone would accept leading blanks and a sign, so the first character must be a digit
  // and the number must reach the end of the text. "12" gives 12, while "12x", "+5" and an empty
  // text give 0. A number too big for long comes back as LONG_MAX, which is above high. 0 can mean
  // failure because both ranges asked for start at 1.
  const long n = std::strtol(text, &end, 10);
  return *text >= '0' && *text <= '9' && !*end && n >= low && n <= high ? int(n) : 0;
}

}  // namespace

Bench_Settings Bench_Arguments(int count, const char* const* arguments) {
  Bench_Settings s;
  if (count > 2) s.valid = false;
  if (count >= 1) s.depth = Number_In(arguments[0], 1, 50);
  if (count >= 2) s.hash = Number_In(arguments[1], 1, 1024);
  if (s.depth == 0 || s.hash == 0) s.valid = false;
  return s;
}

void Print_Bench_Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [DEPTH [HASH]]\n"
               "  DEPTH  search depth, 1 to 50 (default %d)\n"
               "  HASH   transposition table in megabytes, 1 to 1024 (default %d)\n",
               program, default_bench_depth, default_bench_hash);
}

int Run_Bench(int depth, int hash) {
  const std::string go = "go depth " + std::to_string(depth);
  Bitboard board;
  Clear_Position(board);

  if (!Output_Capture_Begin()) {
    std::perror("bench: temporary file");
    return 2;
  }
  // uci creates the keys and the table, so it comes before the resize; its replies are captured
  // and dropped.
  Handle_Command(board, "uci");
  if (hash != default_bench_hash)
    Handle_Command(board, ("setoption name Hash value " + std::to_string(hash)).c_str());
  Output_Capture_End();

  u64 total = 0;
  i64 microseconds = 0;
  bool clean = true;
  for (int i = 0; i < position_count; ++i) {
    const std::string position = std::string("position ") + positions[i];
    if (!Output_Capture_Begin()) {
      std::perror("bench: temporary file");
      return 2;
    }
    // Clears the table and resets its age, so that entries of the searches before do not change
    // this position's node count.
    Handle_Command(board, "ucinewgame");
    Handle_Command(board, position.c_str());
    // Only the go is timed; clearing the table and setting up the position stay outside.
    const i64 start = Os_Process_Microseconds();
    Handle_Command(board, go.c_str());
    microseconds += Os_Process_Microseconds() - start;
    const Result r = Read_Output(Output_Capture_End());
    total += r.nodes;
    std::printf("%2d %12llu  bestmove %-6s %s\n", i + 1, static_cast<unsigned long long>(r.nodes),
                r.bestmove.c_str(), positions[i]);
    if (!r.problems.empty()) {
      // A diagnostic does not stop the bench: the remaining positions still run, and the exit
      // status becomes 1.
      clean = false;
      std::fprintf(stderr, "bench: position %d:\n%s", i + 1, r.problems.c_str());
    }
  }
  // The floor of one microsecond keeps the speed below from a division by zero. 2500000
  // microseconds are 2.5 s, so 5000000 nodes give 2000000 nodes a second.
  const double seconds = microseconds > 0 ? double(microseconds) / 1e6 : 1e-6;
  std::printf("\nDepth: %d\n", depth);
  if (hash != default_bench_hash) std::printf("Hash: %d MB\n", hash);
  std::printf("Processor time: %.3f s\n", seconds);
  std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
  std::printf("Nodes/second: %llu\n", static_cast<unsigned long long>(double(total) / seconds));
  std::fflush(stdout);
  return clean ? 0 : 1;
}

/*
 * Feeds whole position lines to Position_Command and compares the board, the printed warnings and
 * the game history with positions read straight from FEN. The expected boards and keys go through
 * Read_FEN and Full_Hash_Key, so a move played from a line must end in the same state as setting
 * up its result directly. The board belongs to the fixture, while game_ply, game_history and the
 * Zobrist keys are globals that carry over from test to test. The Zobrist keys must therefore be
 * drawn before an expected key is computed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "board/zobrist.h"
#include "uci/commands.h"

namespace {

const char start[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char moves_error[] = "WARNING ! moves error\n";

// Read_FEN wants the text with its leading "fen " word, and the key is filled in by a separate
// call afterwards.
Bitboard From_FEN(const std::string& fen) {
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, ("fen " + fen).c_str());
  Full_Hash_Key(p);
  return p;
}

// The result depends on the Zobrist keys now in force, so it cannot be computed once and kept
// across a new draw.
u64 Key_Of(const std::string& fen) { return From_FEN(fen).hash_key; }

// What the position command sets: pieces, side, castling, en passant and the key.
void Expect_Board(const Bitboard& p, const std::string& fen) {
  // Move counters are not compared, which is why expected FENs may end in "0 1" after any number
  // of moves.
  const Bitboard want = From_FEN(fen);
  EXPECT_EQ(0, std::memcmp(p.white_name_from_coord, want.white_name_from_coord, 64)) << fen;
  EXPECT_EQ(0, std::memcmp(p.black_name_from_coord, want.black_name_from_coord, 64)) << fen;
  EXPECT_EQ(p.all_piece, want.all_piece) << fen;
  EXPECT_EQ(p.colour_move, want.colour_move) << fen;
  EXPECT_EQ(p.taking_passage_yes, want.taking_passage_yes) << fen;
  EXPECT_EQ(p.hash_key, want.hash_key) << fen;  // also covers castling and the en passant square
}

// The warnings text is the complete output, so one moves_error means exactly one refused token and
// an empty string means none.
struct Move_Case {
  const char* line;
  const char* warnings;
  const char* fen;  // the position afterwards
};

class PositionCommand : public testing::Test {
 protected:
  void SetUp() override {
    // Real keys, so that every difference between positions shows in the key; drawn once.
    if (!zobrist_piece[1][KING][4]) Zobrist_Init();
    // Bare kings with Black to move differ from the start position, so a command that does nothing
    // cannot pass for one that sets it.
    board = From_FEN("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
  }
  std::string Run(const std::string& line) {
    testing::internal::CaptureStdout();
    Position_Command(board, line.c_str());
    return testing::internal::GetCapturedStdout();
  }
  // The cases share one board, but each line sets up its own position first, so their order does
  // not matter.
  void Check(const std::string& prefix, std::initializer_list<Move_Case> cases) {
    for (const Move_Case& c : cases) {
      EXPECT_EQ(Run(prefix + c.line), c.warnings) << c.line;
      Expect_Board(board, c.fen);
    }
  }
  Bitboard board;
};

// Slot 0 holds the position before the first move and slot n the one after move n. Slots not yet
// written hold their own number.
TEST_F(PositionCommand, StoresTheKeyOfEveryPositionOfTheGame) {
  EXPECT_EQ(Run("position startpos moves e2e4 e7e5"), "");
  EXPECT_EQ(game_ply, 2);
  EXPECT_EQ(game_history[0], Key_Of(start));
  EXPECT_EQ(game_history[1], Key_Of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
  EXPECT_EQ(game_history[2], Key_Of("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"));
  EXPECT_EQ(game_history[3], 3u) << "slots behind the game keep their filler";
  Expect_Board(board, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
}

// The refused e2e5 leaves the board alone but stores the unchanged key again in slot 1, so e2e4
// lands in slot 2 and is still White's move.
TEST_F(PositionCommand, RefusedTokenStillTakesAHistorySlot) {
  EXPECT_EQ(Run("position startpos moves e2e5 e2e4"), moves_error);
  EXPECT_EQ(game_ply, 2);
  EXPECT_EQ(game_history[0], Key_Of(start));
  EXPECT_EQ(game_history[1], game_history[0]);
  EXPECT_EQ(game_history[2], Key_Of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
}

// 75 rounds of four knight moves make 300, and 300 - 256 = 44. Moves 256 to 300 overwrite slots 0
// to 44, so slot 45 still has the position after move 45, the first of a round. Move 255 is the
// third of its round: White's knight is home and Black's is on f6.
TEST_F(PositionCommand, MoveCounterWrapsAfter256Moves) {
  std::string line = "position startpos moves";
  for (int i = 0; i < 75; ++i) line += " g1f3 g8f6 f3g1 f6g8";
  EXPECT_EQ(Run(line), "");
  EXPECT_EQ(game_ply, 44);
  Expect_Board(board, start);
  EXPECT_EQ(game_history[44], Key_Of(start));  // move 300
  EXPECT_EQ(game_history[43], Key_Of("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));  // 299
  EXPECT_EQ(game_history[45], Key_Of("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1"));  // 45
  EXPECT_EQ(game_history[255], Key_Of("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));
  EXPECT_EQ(game_history[256], 256u) << "the 8-bit counter never reaches slot 256";
}

// The word fen with nothing after it does not count as a FEN, and moves without a following blank
// plays nothing.
TEST_F(PositionCommand, AnyLineWithoutFenSetsTheStartPosition) {
  for (const char* line : {"position startpos", "position foo", "position ", "position fen", "position startpos moves",
                           "position moves"}) {
    board = From_FEN("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(Run(line), "") << line;
    EXPECT_EQ(game_ply, 0) << line;
    Expect_Board(board, start);
  }
  // "moves " counts wherever it stands.
  for (const char* line : {"position xyz moves e2e4", "position startpos fenmoves e2e4"}) {
    EXPECT_EQ(Run(line), "") << line;
    Expect_Board(board, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  }
}

// An empty token would be refused and still take a slot, so a ply of exactly 3 shows that neither
// the inner nor the trailing blanks produce one.
TEST_F(PositionCommand, BlankRunsBetweenTokensAreSkipped) {
  EXPECT_EQ(Run("position   startpos moves e2e4   e7e5  g1f3  "), "");
  EXPECT_EQ(game_ply, 3);
  Expect_Board(board, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2");
}

// A fifth character is read as the promotion letter, and only lower-case q, r, b and n on a
// promoting pawn move are accepted. No letter means a queen. In "e7e8\r" the carriage return takes
// that fifth place and spoils the move, whereas after "e7e8n" it is refused separately and the
// promotion stands.
TEST_F(PositionCommand, MoveTokens) {
  const std::string p = "position fen k7/4P3/8/8/8/6P1/8/4K2n w - - 0 1 moves ";
  const char* p_fen = "k7/4P3/8/8/8/6P1/8/4K2n w - - 0 1";
  Check(p, {
      {"e7e8", "", "k3Q3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
      {"e7e8q", "", "k3Q3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
      {"e7e8r", "", "k3R3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
      {"e7e8b", "", "k3B3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
      {"e7e8n", "", "k3N3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
      {"e7e8k", moves_error, p_fen},
      {"e7e8Q", moves_error, p_fen},
      {"e7e8\r", moves_error, p_fen},
      {"e7e8n\r", moves_error, "k3N3/8/8/8/8/6P1/8/4K2n b - - 0 1"},  // the CR is a token of its own
      {"g3g4q", moves_error, p_fen},
      {"e7e8n g3", moves_error, "k3N3/8/8/8/8/6P1/8/4K2n b - - 0 1"},
  });
}

// Squares count from a1 = 0 along the ranks, so x3 gives 16 - 1 = 15, which is h2, and the token
// plays h2h4. A refused token never undoes earlier ones: after "e2e4 e7e" the pawn stays on e4.
TEST_F(PositionCommand, SpecialMovesAndOddSquares) {
  Check("", {
      // Captures that promote, in the same order of letters.
      {"position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8n", "", "1N5k/8/8/8/8/8/8/K7 b - - 0 1"},
      {"position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8", "", "1Q5k/8/8/8/8/8/8/K7 b - - 0 1"},
      // Castling and en passant by the squares of king and pawn.
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8", "", "2kr3r/8/8/8/8/8/8/R4RK1 w - - 0 1"},
      {"position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6", "", "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
      // A letter outside a..h reads as -1: x3 is h2.
      {"position startpos moves x3h4", "", "rnbqkbnr/pppppppp/8/8/7P/8/PPPPPPP1/RNBQKBNR b KQkq h3 0 1"},
      {"position startpos moves e2e4\r", moves_error, start},
      {"position startpos moves e2e4q", moves_error, start},
      {"position startpos moves e2e4 e7e", moves_error, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
  });
}

// A bad FEN ends the command before the moves are looked at: d2d4 is neither played nor warned
// about, and the earlier game keeps its ply and keys.
TEST_F(PositionCommand, RefusedFenKeepsPositionAndHistory) {
  Run("position startpos moves e2e4 e7e5");
  const Bitboard before = board;
  // Saved by value because game_history is global and the next command could overwrite the slot.
  const u64 last_key = game_history[2];
  EXPECT_EQ(Run("position fen 8/8/8 w - - 0 1 moves d2d4"),
            "WARNING ! fen error: the board is not eight ranks of eight squares\n");
  EXPECT_EQ(0, std::memcmp(&before, &board, sizeof board));
  EXPECT_EQ(game_ply, 2);
  EXPECT_EQ(game_history[2], last_key);
  EXPECT_EQ(game_history[0], Key_Of(start));
}

}  // namespace

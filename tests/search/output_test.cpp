// The exact bytes of the currmove, root info, iteration info and bestmove lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "search/output.h"
#include "search_test_util.h"

namespace {

constexpr Move e2e4 = Make_Move_Word(0, quiet, E2, E4, PAWN);
constexpr Move e7e5 = Make_Move_Word(0, quiet, E7, E5, PAWN);
constexpr Move g1f3 = Make_Move_Word(0, quiet, G1, F3, KNIGHT);
// The first argument is the captured piece, 0 for none: here the rook on a8, and in the en passant
// move below a pawn, although d6 itself is empty.
constexpr Move b7a8n = Make_Move_Word(ROOK, capture_promote_knight, B7, A8, PAWN);
constexpr Move e5d6 = Make_Move_Word(PAWN, taking_passage, E5, D6, PAWN);
constexpr Move e7e8q = Make_Move_Word(0, promote_queen, E7, E8, PAWN);
constexpr Move castle = Make_Move_Word(0, castling_king_side, E1, G1, KING);

// The length follows from the moves given. The score is stored apart from the one passed to the
// print function, so a test can make the two disagree.
PV_line Line(std::initializer_list<Move> moves, i32 score) {
  PV_line line{};
  for (Move m : moves) line.move[line.length++] = m;
  line.score_move = score;
  return line;
}

class Output : public testing::Test {
 protected:
  // Info_Root_Line remembers the last score and depth it printed in these globals and shortens its
  // output when they repeat. The reset score matches none used in the tests, so each test starts
  // with a full line whatever ran before it.
  void SetUp() override {
    last_info_score = -999999999;
    last_info_depth = 0;
  }
  static std::string Root(int white, const PV_line& line, u64 nodes, int depth, i32 score) {
    testing::internal::CaptureStdout();
    Info_Root_Line(white, line, nodes, depth, score);
    return testing::internal::GetCapturedStdout();
  }
  // Takes the score before the node count, the other way round from Root, and both are integers,
  // so swapped arguments would still compile.
  static std::string Iteration(int white, const PV_line& line, double nps, int depth, i32 score, u64 nodes) {
    testing::internal::CaptureStdout();
    Info_Iteration(white, nps, depth, score, nodes, line);
    return testing::internal::GetCapturedStdout();
  }
  static std::string Bestmove(Move m) {
    testing::internal::CaptureStdout();
    Print_Bestmove(m);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Output, RootLineWritesTwoBlanksAfterEveryOrdinaryMove) {
  const PV_line line = Line({e2e4, e7e5, g1f3}, 25);
  EXPECT_EQ(Root(1, line, 5, 3, 25), "info  depth 3 seldepth 3 score cp 25 nodes 5 pv e2e4  e7e5  g1f3  \n");
  EXPECT_EQ(last_info_score, 25);
  EXPECT_EQ(last_info_depth, 3);
}

// Score and depth are compared separately. A repeated score prints an empty line; after that the
// info line follows only if the depth is new. So 25 at depth 3 again gives just a newline, while
// 25 at depth 4 gives a newline and then the full line.
TEST_F(Output, RepeatedScoreGivesAnEmptyLineAndRepeatedDepthNothingMore) {
  const PV_line line = Line({e2e4, e7e5, g1f3}, 25);
  Root(1, line, 5, 3, 25);
  EXPECT_EQ(Root(1, line, 6, 3, 25), "\n");
  EXPECT_EQ(Root(1, line, 7, 4, 25), "\ninfo  depth 4 seldepth 3 score cp 25 nodes 7 pv e2e4  e7e5  g1f3  \n");
  // A new score at the same depth is a full line without the empty one.
  EXPECT_EQ(Root(1, Line({e2e4}, 30), 8, 4, 30), "info  depth 4 seldepth 1 score cp 30 nodes 8 pv e2e4  \n");
  // The memory outlives the search: the same score and depth in the next one print nothing.
  EXPECT_EQ(Root(1, Line({e2e4}, 30), 1, 4, 30), "\n");
}

TEST_F(Output, IterationLineWritesOneBlankAfterEveryMove) {
  // 12345 nodes in half a second make 24690 per second.
  EXPECT_EQ(Iteration(1, Line({e2e4, e7e5, g1f3}, 25), 12345 / 0.5, 3, 25, 12345),
            "info  nps 24690 depth 3 seldepth 3 score cp 25 nodes 12345 pv e2e4 e7e5 g1f3 \n");
  EXPECT_EQ(Iteration(1, Line({}, 0), 10, 1, 0, 0), "info  nps 10 depth 1 seldepth 0 score cp 0 nodes 0 pv \n");
}

// Internal scores are from white's side, so black's sign is turned: 25 becomes cp -25. A magnitude
// above 900000 is shown as a mate, with 900000 itself still in centipawns and -900001 already mate
// -1. The number after "mate" is the length of the line and does not come from the score.
TEST_F(Output, ScoresAreShownFromTheSideToMoveWithTheLineLengthAsMateFigure) {
  struct Case {
    int white;
    i32 score;
    int length;
    const char* text;
  };
  for (const Case& c : {Case{1, 25, 1, " score cp 25 "}, Case{0, 25, 1, " score cp -25 "},
                        Case{0, -997000, 3, " score mate 3 "}, Case{1, 997000, 3, " score mate 3 "},
                        Case{1, -998000, 2, " score mate -2 "}, Case{0, 998000, 2, " score mate -2 "},
                        Case{1, 900000, 1, " score cp 900000 "}, Case{1, -900001, 1, " score mate -1 "},
                        Case{1, -1000000, 0, " score mate 0 "}}) {
    PV_line line{};
    line.length = u8(c.length);
    for (int i = 0; i < c.length; ++i) line.move[i] = e2e4;
    // The line must carry the score being printed, or Info_Root_Line would write its error report
    // in place of the moves.
    line.score_move = c.score;
    // The first two cases both have score 25 at depth 1. Without this reset the second would print
    // only an empty line and its score would not be found.
    last_info_score = -999999999;
    EXPECT_NE(Root(c.white, line, 1, 1, c.score).find(c.text), std::string::npos) << c.score;
    EXPECT_NE(Iteration(c.white, line, 1, 1, c.score, 1).find(c.text), std::string::npos) << c.score;
  }
}

// In the root line a promotion letter or an en passant capture takes the place of the first of the
// two blanks, while castling gets both like an ordinary move. The iteration line has one blank
// after each of them.
TEST_F(Output, PromotionLettersAndTheEnPassantSuffix) {
  const PV_line line = Line({b7a8n, e5d6, castle, e7e8q}, 40);
  EXPECT_EQ(Root(1, line, 2, 2, 40), "info  depth 2 seldepth 4 score cp 40 nodes 2 pv b7a8n e5d6 e1g1  e7e8q \n");
  EXPECT_EQ(Iteration(1, line, 100, 2, 40, 9),
            "info  nps 100 depth 2 seldepth 4 score cp 40 nodes 9 pv b7a8n e5d6 e1g1 e7e8q \n");
  EXPECT_EQ(Bestmove(b7a8n), "bestmove b7a8n\n");
  EXPECT_EQ(Bestmove(e7e8q), "bestmove e7e8q\n");
  EXPECT_EQ(Bestmove(e2e4), "bestmove e2e4\n");
  EXPECT_EQ(Bestmove(e5d6), "bestmove e5d6\n");
  EXPECT_EQ(Bestmove(0), "bestmove (none)\n");
}

TEST_F(Output, CurrmoveLineHasNoPromotionLetter) {
  MoveList list{};
  list.move[0] = e2e4;
  list.move[1] = b7a8n;
  list.count = 2;
  testing::internal::CaptureStdout();
  // The second argument is the number to print and the third the index into the list. They are
  // independent: the next call prints number 12 for the move at index 0.
  Info_Currmove(list, 1, 1, 7);
  Info_Currmove(list, 12, 0, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "info currmove b7a8 currmovenumber 1 depth 7\ninfo currmove e2e4 currmovenumber 12 depth 3\n");
}

// The line's own score, 20, differs from the 30 passed in, so the report stands where the moves
// would be. The second call opens with an empty line because 30 was remembered from the first, and
// goes on because depth 3 is new.
TEST_F(Output, LineScoreOfAnotherMagnitudeGivesTheErrorReportInsteadOfThePv) {
  EXPECT_EQ(Root(1, Line({e2e4}, 20), 4, 2, 30),
            "info  depth 2 seldepth 1 score cp 30 nodes 4\nERROR LINE \n value = 30\n"
            " p_PV_best_point.score_move = 20\n**********************\n  \n\n");
  // Only the magnitude is compared.
  EXPECT_EQ(Root(1, Line({e2e4}, -30), 4, 3, 30), "\ninfo  depth 3 seldepth 1 score cp 30 nodes 4 pv e2e4  \n");
}

// Only the low 32 bits are printed, read as signed: 3000000000 - 4294967296 = -1294967296. In the
// last check 2^32 + 5 comes out as 5.
TEST_F(Output, CountsAreWrittenAsSigned32BitNumbers) {
  const u64 nodes = 3000000000u;  // above the 32-bit signed range
  EXPECT_EQ(Iteration(1, Line({}, 0), 3e9, 1, 0, nodes),
            "info  nps -1294967296 depth 1 seldepth 0 score cp 0 nodes -1294967296 pv \n");
  EXPECT_EQ(Root(1, Line({}, 0), (u64(1) << 32) + 5, 1, 0), "info  depth 1 seldepth 0 score cp 0 nodes 5 pv \n");
}

}  // namespace

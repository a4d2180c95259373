// Mates found with their score and mate figure, mated and stalemated nodes, and repetitions on
// the search path and in the game before the root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/alpha_beta.h"
#include "search/output.h"
#include "search/shared.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

// The tests on this fixture pass a position and a go command as text and judge the search by the
// lines it prints. The fixtures further down call the colour's search function directly and judge
// its return value.
class SearchMates : public Engine {};

// The mate figure is the length of the line in half-moves, negative when the side to move gets
// mated. In the fifth case black plays a8b8 and white mates, two half-moves, hence mate -2. A
// mated root has an empty line, hence mate 0 and no move.
TEST_F(SearchMates, ScoreAndMateFigureFromTheLineLengthAndTheDeepeningStops) {
  struct Case {
    const char* fen;
    const char* go;
    int iterations;  // the mate ends the deepening after the iteration that found it
    const char* score;
    const char* bestmove;
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 5", 1, " score mate 1 ", "bestmove d1d8"},
      {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "go depth 5", 1, " score mate 1 ", "bestmove d8d1"},
      // Mate in two moves is three half-moves.
      {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go depth 3", 2, " score mate 3 ",
       "bestmove d5f6"},
      {"r2Bk2r/ppp2ppp/3p4/2bNp3/2Pnn1b1/3P4/PP2NPPP/R2QKB1R b KQkq - 1 1", "go depth 3", 2, " score mate 3 ",
       "bestmove d4f3"},
      // Whatever black does, white mates next.
      {"k7/8/1K6/8/8/7p/7P/6R1 b - - 0 1", "go depth 6", 2, " score mate -2 ", "bestmove a8b8"},
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "go depth 5", 1, " score mate 0 ", "bestmove (none)"},
  };
  for (const Case& c : cases) {
    const std::string out = Search_Position(std::string("fen ") + c.fen, c.go);
    // One such line is printed per iteration, so their number shows where the deepening stopped.
    // The fatal check on it also keeps back() off an empty vector, as each case expects at least
    // one.
    const std::vector<std::string> iterations = Lines_Starting(out, "info  nps ");
    ASSERT_EQ(int(iterations.size()), c.iterations) << c.fen << "\n" << out;
    EXPECT_NE(iterations.back().find(c.score), std::string::npos) << c.fen << "\n" << iterations.back();
    EXPECT_EQ(Lines_Starting(out, "bestmove"), std::vector<std::string>{c.bestmove}) << c.fen;
  }
}

// A score of zero is no mate, so nothing ends the deepening early. The command asks for 60
// iterations, and the count of 50 shows the cap.
TEST_F(SearchMates, StalemateAtTheRootRunsEveryIterationUpTo50WithScoreZero) {
  const std::string out = Search_Position("fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 60");
  const std::vector<std::string> iterations = Lines_Starting(out, "info  nps ");
  ASSERT_EQ(iterations.size(), 50u);
  EXPECT_EQ(iterations.back(), "info  nps 0 depth 50 seldepth 0 score cp 0 nodes 0 pv ");
  EXPECT_EQ(Lines_Starting(out, "bestmove"), std::vector<std::string>{"bestmove (none)"});
  EXPECT_TRUE(Lines_Starting(out, "info currmove").empty());
}

TEST_F(SearchMates, DepthLimitRunsExactlyThatManyIterations) {
  const std::string out = Search_Position("startpos", "go depth 5");
  const std::vector<std::string> iterations = Lines_Starting(out, "info  nps ");
  ASSERT_EQ(iterations.size(), 5u);
  // Iteration d stands at index d - 1. The blank before "depth" keeps "seldepth" from matching,
  // and the one after the number keeps depth 1 from matching a depth of 10 or more.
  for (int d = 1; d <= 5; ++d)
    EXPECT_NE(iterations[d - 1].find(" depth " + std::to_string(d) + " "), std::string::npos) << iterations[d - 1];
}

TEST_F(SearchMates, NoIterationGivesOnlyABestmoveLine) {
  const std::string depth_zero = Search_Position("startpos moves e2e4", "go depth 0");
  EXPECT_EQ(depth_zero.rfind("bestmove ", 0), 0u) << depth_zero;
  // The first newline is also the last character, so there is exactly one line. The substr below
  // relies on that: it drops the 9 characters of "bestmove " and the newline, so "bestmove e7e5\n"
  // with its 14 characters would leave the 4 of "e7e5".
  EXPECT_EQ(depth_zero.find('\n'), depth_zero.size() - 1) << depth_zero;
  EXPECT_EQ(Search_Position("startpos moves e2e4", "go"), depth_zero);
  // The move is one of the position's.
  EXPECT_GE(Find(Generate_All(board), depth_zero.substr(9, depth_zero.size() - 10)), 0);
}

// Nodes without a legal move, at ply 3.
class SearchNoMoves : public Search {};

// Scores are from white's side whoever is to move: a mated white gives -997000, a mated black
// 997000. Stalemate is 0 for both.
TEST_F(SearchNoMoves, MatedAndStalematedScores) {
  struct Case {
    const char* fen;
    i32 score;
  };
  for (const Case& c : {Case{"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", -997000},
                        Case{"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 997000},
                        Case{"8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", 0}, Case{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0}}) {
    // Each node runs with and without the principal-variation flag, because only with it may the
    // best line be rewritten.
    for (u8 pv : {0, 1}) {
      Bitboard p = From_FEN(c.fen);
      Place(p, 3);
      // Marks the best line with a score and a length that the node itself would not give.
      // Afterwards 12345 and 9 mean it was left alone, while the node's own score and length 3,
      // its ply, mean it was written.
      Best_Line_From_Current(main_thread, 12345, 9);
      // The search takes the check as a flag from its caller. In these four cases the mated
      // positions are exactly those with a score other than zero, so the score can supply it.
      const u8 check = c.score != 0;
      const i32 v = p.colour_move ? Alpha_Beta_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, 6, 3, quiet, pv, check, 0)
                                  : Alpha_Beta_Black(On(p), -SCORE_INFINITE, SCORE_INFINITE, 6, 3, quiet, pv, check, 0);
      EXPECT_EQ(v, c.score) << c.fen;
      EXPECT_EQ(main_thread.best_line.length, pv ? 3 : 9) << c.fen;
      EXPECT_EQ(main_thread.best_line.score_move, pv ? c.score : 12345) << c.fen;
      EXPECT_NE(Hash_Entry(p.hash_key).score_key, Hash_Check(p.hash_key)) << c.fen << ": nothing is stored";
    }
  }
}

// White is a rook up, so any search that is not cut short by a draw scores far above zero.
const char rook_up[] = "4k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1";

class SearchRepetition : public Search {
 protected:
  // Searches p as a principal-variation node with one ply left, on a full window. The node's own
  // key goes into the path first, as the direct call has no parent that could have put it there.
  // Only the white function is called, so p must have white to move.
  i32 Search_At(Bitboard& p, int ply) {
    main_thread.search_path_keys[ply] = p.hash_key;
    return Alpha_Beta_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, u8(ply + 1), u8(ply), quiet, 1, 0, 0);
  }
};

// A draw needs the same key an even number of plies back, and at least four. Ply 6 with the key at
// 2 is four back and draws; ply 6 with the key at 4 is only two back, and ply 7 with the key at 0
// is seven back, which is odd.
TEST_F(SearchRepetition, OnTheSearchPathFourOrMoreEvenPliesBack) {
  struct Case {
    int ply, earlier;
    bool draw;
  };
  for (const Case& c : {Case{4, 0, true}, Case{5, 1, true}, Case{6, 2, true}, Case{6, 0, true}, Case{8, 2, true},
                        Case{4, 2, false}, Case{5, 2, false}, Case{5, 4, false}, Case{7, 0, false},
                        Case{6, 4, false}}) {
    // Keys left by the case before could match this position, since all cases use the same one.
    Path_Keys_Reset(main_thread);
    Bitboard p = From_FEN(rook_up);
    main_thread.search_path_keys[c.earlier] = p.hash_key;
    // Gives each ply of the path a different move, so the check on the last move of the best line
    // can tell which ply it was copied from.
    for (int i = 0; i < c.ply; ++i) main_thread.current_line[i] = Make_Move_Word(0, quiet, i, i + 8, KING);
    const i32 v = Search_At(p, c.ply);
    if (c.draw) {
      EXPECT_EQ(v, 0) << c.ply << " " << c.earlier;
      EXPECT_EQ(main_thread.best_line.length, c.ply);
      EXPECT_EQ(main_thread.best_line.score_move, 0);
      EXPECT_EQ(main_thread.best_line.move[c.ply - 1], main_thread.current_line[c.ply - 1]);
    } else {
      EXPECT_GT(v, 300) << c.ply << " " << c.earlier;
    }
  }
}

// With the root at game ply 10, a node at ply 2 stands at 12, so slot 8 is four back and draws,
// while slot 9 is three back and does not. From ply 4 on the game is not consulted: ply 4 with
// slot 8 is six back and even, yet no draw.
TEST_F(SearchRepetition, GameHistoryCountsOnlyUpToPly3) {
  struct Case {
    int ply, slot;
    bool draw;
  };
  shared.game_ply = 10;
  for (const Case& c : {Case{1, 7, true}, Case{2, 8, true}, Case{2, 4, true}, Case{3, 9, true}, Case{3, 1, true},
                        Case{2, 9, false}, Case{3, 10, false}, Case{2, 10, false}, Case{4, 10, false},
                        Case{4, 8, false}, Case{5, 9, false}}) {
    History_Reset();
    Path_Keys_Reset(main_thread);
    Bitboard p = From_FEN(rook_up);
    game_history[c.slot] = p.hash_key;
    // Zero can stand for a draw here because white is a rook up and any other result lies well
    // above it.
    EXPECT_EQ(Search_At(p, c.ply) == 0, c.draw) << "ply " << c.ply << " slot " << c.slot;
  }
  // Too short a game has no slot four plies back.
  shared.game_ply = 1;
  // The node would stand at game ply 3, and four back from there is -1. Both existing slots hold
  // the key, at distances 3 and 2, and neither may count.
  History_Reset();
  Bitboard p = From_FEN(rook_up);
  game_history[0] = game_history[1] = p.hash_key;
  EXPECT_GT(Search_At(p, 2), 300);
}

TEST_F(SearchRepetition, IsAlsoTestedAtPvNodesAndBeforeTheTable) {
  Bitboard p = From_FEN(rook_up);
  // The table offers 7777 for this very position. Getting 0 from both calls below therefore shows
  // that the repetition four plies back is tested before the table is used.
  Put_Score(p.hash_key, 7777, flag_cut, 30);
  main_thread.search_path_keys[0] = p.hash_key;
  main_thread.search_path_keys[4] = p.hash_key;
  EXPECT_EQ(Alpha_Beta_White(On(p), 0, 1, 6, 4, quiet, 0, 0, 0), 0);
  EXPECT_EQ(Alpha_Beta_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, 6, 4, quiet, 1, 0, 0), 0);
}

}  // namespace

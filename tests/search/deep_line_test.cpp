// Lines that reach past ply 100, the last slot of the per-ply arrays: plies beyond it are
// searched as horizon nodes and lines are recorded up to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

// Many captures and checks on both sides.
const char busy_white[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char busy_black[] = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";

class DeepLine : public Search {};

// The starts lie one to three plies short of ply 100, so even a short line runs into the bound,
// and both colours' functions are taken across it.
TEST_F(DeepLine, FullWidthNodesNearPly100StayInsideTheArrays) {
  struct Case {
    const char* fen;
    u8 ply;
  };
  int longest = 0;
  for (const Case& c : {Case{busy_white, 97}, Case{busy_black, 98}, Case{busy_white, 99}, Case{busy_black, 99}}) {
    Bitboard p = From_FEN(c.fen);
    // Kept for the comparison after the search: whatever moves were tried, p must come back as it
    // was.
    const Bitboard before = p;
    Place(p, c.ply);
    // A depth limit far beyond the arrays: only the ply bound ends the full-width search.
    const i32 v = p.colour_move ? Alpha_Beta_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, 200, c.ply, quiet, 1, 0, 0)
                                : Alpha_Beta_Black(On(p), -SCORE_INFINITE, SCORE_INFINITE, 200, c.ply, quiet, 1, 0, 0);
    EXPECT_GT(v, -SCORE_INFINITE) << c.fen << " ply " << int(c.ply);
    EXPECT_LT(v, SCORE_INFINITE) << c.fen << " ply " << int(c.ply);
    EXPECT_GT(main_thread.node_count, 0u);
    // The length counts from the root, not from the node searched: a start at ply 97 must give at
    // least 97, even when no move follows.
    EXPECT_GE(main_thread.best_line.length, c.ply) << c.fen;
    EXPECT_LE(main_thread.best_line.length, MAX_PLY) << c.fen;
    EXPECT_EQ(main_thread.best_line.score_move, v) << c.fen;
    EXPECT_TRUE(Same_Position(p, before)) << c.fen;
    longest = std::max(longest, int(main_thread.best_line.length));
  }
  // Guards the test itself. If every line ended early, the upper bound on the length would hold
  // without the last slot ever being used.
  EXPECT_EQ(longest, MAX_PLY) << "no line reached past the arrays";
}

// At ply 100 a depth limit of 250 would still leave 150 plies to search, yet the result must equal
// a direct quiescence call with the same window.
TEST_F(DeepLine, NodesFromPly100OnAreHorizonNodes) {
  for (const char* fen : {busy_white, busy_black}) {
    for (u8 ply : {100, 101, 140}) {
      Bitboard p = From_FEN(fen);
      main_thread.node_count = 0;
      const i32 quiescence =
          p.colour_move ? Quiescence_White(On(p), -300, 300, ply, 1) : Quiescence_Black(On(p), -300, 300, ply, 1);
      const i32 v = p.colour_move ? Alpha_Beta_White(On(p), -300, 300, 250, ply, quiet, 1, 0, 0)
                                  : Alpha_Beta_Black(On(p), -300, 300, 250, ply, quiet, 1, 0, 0);
      EXPECT_EQ(v, quiescence) << fen << " ply " << int(ply);
      // Neither call may add to the count set to 0 above, which shows that no full-width search
      // took place.
      EXPECT_EQ(main_thread.node_count, 0u);
      EXPECT_LE(main_thread.best_line.length, MAX_PLY);
    }
  }
}

TEST_F(DeepLine, LongCaptureSequencesBeyondPly100AreRecordedUpToIt) {
  int longest = 0;
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", busy_white, busy_black,
                          "r1b1k1nr/pp1p1ppp/2nBpq2/2pP4/1bP1P3/2N2N2/PP3PPP/R2QKB1R w KQkq - 0 1"}) {
    // From ply 99 a single recorded move reaches slot 100, while from 92 it takes a sequence of
    // eight.
    for (u8 ply : {92, 96, 99}) {
      Bitboard p = From_FEN(fen);
      const Bitboard before = p;
      const i32 v = p.colour_move ? Quiescence_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, ply, 1)
                                  : Quiescence_Black(On(p), -SCORE_INFINITE, SCORE_INFINITE, ply, 1);
      EXPECT_LE(main_thread.best_line.length, MAX_PLY) << fen;
      EXPECT_GE(main_thread.best_line.length, ply) << fen;
      EXPECT_EQ(main_thread.best_line.score_move, v) << fen;
      EXPECT_TRUE(Same_Position(p, before)) << fen;
      longest = std::max(longest, int(main_thread.best_line.length));
    }
  }
  EXPECT_EQ(longest, MAX_PLY) << "no line reached past the arrays";
}

}  // namespace

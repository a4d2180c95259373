// When a node passes its move (null move) and when it stops at once on its static score
// (futility), for both colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "search/alpha_beta.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

// The side to move is a queen up and has nothing to fear from passing.
const char white_ahead[] = "4k3/pppp4/8/8/8/8/PPPP4/Q3K3 w - - 0 1";
const char black_ahead[] = "q3k3/pppp4/8/8/8/8/PPPP4/4K3 b - - 0 1";

struct Null_Case {
  u8 depth, ply, last_move_kind, pv_flag, in_check, null_flag;
  bool tried;
};

// Every condition that forbids the null move, each alone, and the neighbours that allow it.
const Null_Case null_cases[] = {
    {6, 1, quiet, 0, 0, 0, true},
    {5, 3, quiet, 0, 0, 0, true},   // depth limit 5, two plies left
    {6, 1, taking_passage, 0, 0, 0, true},
    {6, 1, capture_promote_queen, 0, 0, 0, true},
    {6, 1, promote_knight, 0, 0, 0, true},
    {6, 1, quiet, 0, 0, 1, false},  // inside a null-move search
    {4, 1, quiet, 0, 0, 0, false},  // depth limit 4
    {4, 0, quiet, 0, 0, 0, false},
    {6, 5, quiet, 0, 0, 0, false},  // one ply left
    {6, 1, quiet, 1, 0, 0, false},  // principal variation
    {6, 1, capture, 0, 0, 0, false},
    {6, 1, quiet, 0, 1, 0, false},  // in check
};

class NullMove : public Search {
 protected:
  // Runs the null-move test and checks that it leaves the position and the count as they were.
  i32 Try(Bitboard& p, const Null_Case& c, i32 alpha, i32 beta) {
    const Bitboard before = p;
    Place(p, c.ply);
    main_thread.node_count = 1000;
    const i32 v = p.colour_move ? Null_Move<WHITE>(On(p), alpha, beta, c.depth, c.ply, c.last_move_kind, c.pv_flag,
                                                  c.in_check, c.null_flag, p.hash_key)
                                : Null_Move<BLACK>(On(p), alpha, beta, c.depth, c.ply, c.last_move_kind, c.pv_flag,
                                                  c.in_check, c.null_flag, p.hash_key);
    EXPECT_TRUE(Same_Position(p, before));
    EXPECT_EQ(main_thread.node_count, 1000u) << "the passed search's nodes are not counted";
    return v;
  }
  // An ordinary null move at ply 1 on the window just above zero (white) or below it (black).
  static i32 Pass(Bitboard& p, u8 depth) {
    Place(p, 1);
    return p.colour_move ? Null_Move<WHITE>(On(p), 0, 1, depth, 1, quiet, 0, 0, 0, p.hash_key)
                         : Null_Move<BLACK>(On(p), -1, 0, depth, 1, quiet, 0, 0, 0, p.hash_key);
  }
};

TEST_F(NullMove, WhiteConditions) {
  for (const Null_Case& c : null_cases) {
    Bitboard p = From_FEN(white_ahead);
    EXPECT_EQ(Try(p, c, 0, 1), c.tried ? 1 : no_value)
        << "depth " << int(c.depth) << " ply " << int(c.ply) << " kind " << int(c.last_move_kind) << " pv "
        << int(c.pv_flag) << " check " << int(c.in_check) << " null " << int(c.null_flag);
  }
}

TEST_F(NullMove, BlackConditions) {
  for (const Null_Case& c : null_cases) {
    Bitboard p = From_FEN(black_ahead);
    EXPECT_EQ(Try(p, c, -1, 0), c.tried ? -1 : no_value)
        << "depth " << int(c.depth) << " ply " << int(c.ply) << " kind " << int(c.last_move_kind) << " pv "
        << int(c.pv_flag) << " check " << int(c.in_check) << " null " << int(c.null_flag);
  }
}

TEST_F(NullMove, FailsWhenPassingDoesNotReachTheBound) {
  Bitboard w = From_FEN(white_ahead);
  EXPECT_EQ(Try(w, null_cases[0], 5000, 5001), no_value);
  Bitboard b = From_FEN(black_ahead);
  EXPECT_EQ(Try(b, null_cases[0], -5001, -5000), no_value);
}

TEST_F(NullMove, SixPliesOrMoreLeftAreVerifiedByAShallowerSearchWhoseNodesCount) {
  for (const char* fen : {white_ahead, black_ahead}) {
    Bitboard p = From_FEN(fen);
    const Bitboard before = p;
    main_thread.node_count = 0;
    EXPECT_EQ(Pass(p, 7), p.colour_move ? 1 : -1) << fen;
    EXPECT_GT(main_thread.node_count, 0u) << fen;
    EXPECT_TRUE(Same_Position(p, before)) << fen;
  }
}

TEST_F(NullMove, OnlyTheVerificationNodesAreCounted) {
  // The table answers the verification at once, so every move made below comes from the
  // passed search, which runs two plies deep here.
  for (const char* fen : {white_ahead, black_ahead}) {
    Bitboard p = From_FEN(fen);
    Put_Score(p.hash_key, p.colour_move ? 5000 : -5000, flag_cut, 2);
    main_thread.node_count = 1000;
    EXPECT_EQ(Pass(p, 8), p.colour_move ? 1 : -1) << fen;
    EXPECT_EQ(main_thread.node_count, 1000u) << fen;
  }
}

TEST_F(NullMove, PassedPositionTakesItsOwnKeyInTheSearchPath) {
  // White may take en passant on e6; passing gives that right up.
  Bitboard p = From_FEN("4k3/ppp5/8/3Pp3/8/8/PPP5/Q3K3 w - e6 0 1");
  ASSERT_EQ(p.taking_passage_yes, 1);
  const u64 passed = p.hash_key ^ Passage_Key(p.taking_passage_x, p.taking_passage_y) ^ zobrist_side;
  Place(p, 2);
  EXPECT_EQ(Null_Move<WHITE>(On(p), 0, 1, 6, 2, quiet, 0, 0, 0, p.hash_key), 1);
  EXPECT_EQ(main_thread.search_path_keys[3], passed);
  EXPECT_EQ(p.taking_passage_yes, 1);
}

// Static futility: a non-PV node with 1 to 4 plies left stops on its static score s when the
// material alone is a margin beyond the bound and s is a margin beyond it too.
class Futility : public Search {
 protected:
  // Searches the node with a one-point window on the given bound; true when it stopped on its
  // static score without making a move.
  bool Stops(Bitboard& p, i32 bound, int remaining, u8 pv_flag = 0, u8 in_check = 0, u8 null_flag = 0) {
    Hash_Clear();
    Place(p, 1);
    main_thread.node_count = 0;
    const u8 depth = u8(1 + remaining);
    // The last move was a capture, so no null move gets in the way.
    const i32 v = p.colour_move
                      ? Alpha_Beta_White(On(p), bound - 1, bound, depth, 1, capture, pv_flag, in_check, null_flag)
                      : Alpha_Beta_Black(On(p), bound, bound + 1, depth, 1, capture, pv_flag, in_check, null_flag);
    return main_thread.node_count == 0 && v == Static_Score(p);
  }
  static i32 Margin(int remaining) { return remaining == 1 ? 130 : 300; }
  // The weakest beta (white) or alpha (black) at which the node still stops.
  static i32 Edge(const Bitboard& p, int remaining) {
    const i32 b = i32(p.value_white_material) - i32(p.value_black_material), s = Static_Score(p);
    const i32 m = Margin(remaining);
    return p.colour_move ? std::min(b - m, s - m) : std::max(b + m, s + m);
  }
};

TEST_F(Futility, MarginsByRemainingDepthForBothColours) {
  // Positional parts of zero, for and against the side ahead: each of the two conditions in
  // turn is the one that decides.
  for (const char* fen : {white_ahead, "4k3/pppp4/8/8/4N3/8/PPPP4/R3K3 w - - 0 1",
                          "4k3/pppp4/8/8/8/P7/P1PP4/RN2K3 w - - 0 1", black_ahead,
                          "r3k3/pppp4/8/4n3/8/8/PPPP4/4K3 b - - 0 1", "rn2k3/p1pp4/p7/8/8/8/PPPP4/4K3 b - - 0 1"}) {
    Bitboard p = From_FEN(fen);
    const i32 weaker = p.colour_move ? 1 : -1;
    for (int remaining = 1; remaining <= 4; ++remaining) {
      const i32 edge = Edge(p, remaining);
      EXPECT_TRUE(Stops(p, edge, remaining)) << fen << " remaining " << remaining;
      EXPECT_FALSE(Stops(p, edge + weaker, remaining)) << fen << " remaining " << remaining;
    }
  }
}

TEST_F(Futility, NeverAtFivePliesPvNodesInCheckOrBelowANullMove) {
  Bitboard p = From_FEN(white_ahead);
  EXPECT_FALSE(Stops(p, -5000, 5));
  EXPECT_TRUE(Stops(p, Edge(p, 4), 4));
  EXPECT_FALSE(Stops(p, Edge(p, 4), 4, 1, 0, 0));
  EXPECT_FALSE(Stops(p, Edge(p, 4), 4, 0, 0, 1));
  // The flag is what counts: the parent found the check.
  Bitboard checked = From_FEN("4k3/pppp4/8/8/8/8/PPPP4/Q3K2r w - - 0 1");
  EXPECT_TRUE(Stops(checked, Edge(checked, 2), 2, 0, 0, 0));
  EXPECT_FALSE(Stops(checked, Edge(checked, 2), 2, 0, 1, 0));
  Bitboard b = From_FEN(black_ahead);
  EXPECT_FALSE(Stops(b, 5000, 5));
  EXPECT_FALSE(Stops(b, Edge(b, 3), 3, 0, 1, 0));
  EXPECT_FALSE(Stops(b, Edge(b, 3), 3, 0, 0, 1));
}

}  // namespace

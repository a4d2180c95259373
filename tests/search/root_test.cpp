// One root iteration: illegal root moves, what it stores, and roots without a legal move.
#include <gtest/gtest.h>

#include <string>

#include "search/root.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

// The caller owns the move list and Iterate takes it by reference, so whatever one iteration
// writes into it is there for the test to read and for the next iteration to use.
class RootSearch : public Search {
 protected:
  // Runs one iteration the way iterative deepening prepares it; returns what it printed.
  std::string Iterate(Bitboard& p, MoveList& list, u8 depth, i32& score) {
    // A node at ply 4 is compared with slot 0 of the path, so a stale key here could miss a
    // repetition of the root or invent one.
    main_thread.search_path_keys[0] = p.hash_key;
    main_thread.root_node_count = main_thread.node_count = 0;
    const Bitboard before = p;
    testing::internal::CaptureStdout();
    // On is a temporary: it copies the searched position back into p when this statement ends, so
    // the comparison below sees what the search left.
    score = p.colour_move ? Root_Search_White(On(p), list, depth) : Root_Search_Black(On(p), list, depth);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Same_Position(p, before));
    return out;
  }
};

// With the king on e1 and the queen on d2, the five generated moves are d2, d1, e2, f1 and f2. The
// queen covers d1, e2 and f2, which leaves the capture and f1: two announced moves, two root nodes
// and three marked values.
TEST_F(RootSearch, IllegalMovesAreMarkedAndNeverAnnounced) {
  struct Case {
    const char* fen;
    i32 illegal_value;
  };
  // The king in check by a queen next to it: only the capture and one step are legal.
  for (const Case& c :
       {Case{"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", -1000000}, Case{"4k3/3Q4/8/8/8/8/8/4K3 b - - 0 1", 1000000}}) {
    Bitboard p = From_FEN(c.fen);
    MoveList list = Generate_All(p);
    ASSERT_EQ(list.count, 5) << c.fen;
    i32 score = 0;
    const std::string out = Iterate(p, list, 2, score);
    EXPECT_EQ(Lines_Starting(out, "info currmove").size(), 2u) << out;
    EXPECT_EQ(main_thread.root_node_count, 2u);
    int illegal = 0;
    // The mark is the worst score for the side to move, so its sign changes with the colour.
    for (int i = 0; i < list.count; ++i) illegal += list.value[i] == c.illegal_value;
    EXPECT_EQ(illegal, 3) << c.fen;
    // The result is stored as an upper or lower bound with the iteration depth and ply 0.
    const hash_entry& e = Hash_Entry(p.hash_key);
    EXPECT_EQ(e.score_key, Hash_Check(p.hash_key));
    EXPECT_EQ(e.score, score);
    EXPECT_EQ(e.score_flag, flag_all);
    EXPECT_EQ(e.score_depth, 2);
    EXPECT_EQ(e.move_depth, 2);
    EXPECT_EQ(e.move, main_thread.best_line.move[0]);
    EXPECT_EQ(u32(main_thread.best_from), u32(From_Square(main_thread.best_line.move[0])));
    EXPECT_EQ(u32(main_thread.best_to), u32(To_Square(main_thread.best_line.move[0])));
    EXPECT_EQ(main_thread.best_line.score_move, score);
  }
}

TEST_F(RootSearch, NoLegalMoveScoresMateOrZeroAndStoresNothing) {
  struct Case {
    const char* fen;
    i32 score;
  };
  for (const Case& c : {Case{"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", -1000000},
                        Case{"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1000000},
                        Case{"8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", 0}, Case{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0}}) {
    Bitboard p = From_FEN(c.fen);
    MoveList list = Generate_All(p);
    // Leaves a line of length 4 with score 77, so the zero length and the new score below must
    // come from this iteration.
    Best_Line_From_Current(main_thread, 77, 4);
    i32 score = 1;
    const std::string out = Iterate(p, list, 3, score);
    EXPECT_EQ(score, c.score) << c.fen;
    EXPECT_EQ(out, "") << c.fen;
    EXPECT_EQ(main_thread.best_line.length, 0) << c.fen;
    EXPECT_EQ(main_thread.best_line.score_move, c.score) << c.fen;
    // The fixture emptied the table, so a matching check key could only have been stored by this
    // iteration.
    EXPECT_NE(Hash_Entry(p.hash_key).score_key, Hash_Check(p.hash_key)) << c.fen;
  }
}

TEST_F(RootSearch, NextIterationStartsWithThePreviousBestMove) {
  Bitboard p = From_FEN("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  MoveList list = Generate_All(p);
  i32 score = 0;
  Iterate(p, list, 3, score);
  // Copied now because the second iteration writes best_line again.
  const Move best = main_thread.best_line.move[0];
  const std::string out = Iterate(p, list, 4, score);
  const std::string first = Lines_Starting(out, "info currmove")[0];
  EXPECT_EQ(first, "info currmove " + Move_Text(best).substr(0, 4) + " currmovenumber 1 depth 4");
}

}  // namespace

// Capture sort ties, killer placement and update, and the principal-variation copies.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "search/ordering.h"

namespace {

// Distinct quiet move words 1, 2, 3, ... by index; values as given, the first `captures` of
// them in the capture section.
MoveList List(std::initializer_list<i32> values, int captures) {
  // The index n of a move is also its from square, with n + 1 as its to square, so a move can
  // still be recognised after the list is reordered.
  MoveList list{};
  for (i32 v : values) {
    list.move[list.count] = Make_Move_Word(0, quiet, list.count, list.count + 1, PAWN);
    // The count goes up only here, after the move has been stored, so move and value land at the
    // same index.
    list.value[list.count++] = v;
  }
  list.capture_count = u8(captures);
  return list;
}

// Must build the same word as List does for index n, or no comparison below would hold. Callers
// with long paths use i % 60, which keeps n + 1 at 60 or less, on the board.
Move M(int n) { return Make_Move_Word(0, quiet, n, n + 1, PAWN); }

// Copies only the first count entries, so unused places of the array never enter a comparison.
std::vector<Move> Moves(const MoveList& list) { return {list.move, list.move + list.count}; }
std::vector<i32> Values(const MoveList& list) { return {list.value, list.value + list.count}; }

// Equal values need not keep their order. In {5, 5, 7} the 7 changes places with the first 5,
// which thereby lands behind the second. In {5, 7, 7, 3} the 5 gives way to each 7 in turn, and
// the two 7s stay in order.
TEST(SortCaptures, ExchangeSortOrderForEqualValues) {
  MoveList list = List({5, 5, 7}, 3);
  Sort_Captures(list);
  EXPECT_EQ(Moves(list), (std::vector<Move>{M(2), M(1), M(0)}));  // 7, the second 5, the first 5
  EXPECT_EQ(Values(list), (std::vector<i32>{7, 5, 5}));

  list = List({5, 7, 7, 3}, 4);
  Sort_Captures(list);
  EXPECT_EQ(Moves(list), (std::vector<Move>{M(1), M(2), M(0), M(3)}));
  EXPECT_EQ(Values(list), (std::vector<i32>{7, 7, 5, 3}));
}

// Sorting ends at capture_count, here 2. The quiet 90 stays behind the 0 before it, and the
// capture worth -1000000 still stands ahead of all quiet moves.
TEST(SortCaptures, LeavesTheQuietSectionAlone) {
  MoveList list = List({-1000000, 25, 0, 90, 40}, 2);
  Sort_Captures(list);
  EXPECT_EQ(Moves(list), (std::vector<Move>{M(1), M(0), M(2), M(3), M(4)}));
  EXPECT_EQ(Values(list), (std::vector<i32>{25, -1000000, 0, 90, 40}));
}

// main_thread is shared by all tests, so killers set in one would otherwise be seen by the next.
class Killers : public testing::Test {
 protected:
  void SetUp() override { Killers_Clear(main_thread); }
};

// A killer is moved forward by shifting the moves before it back by one, not by a swap. From 0 1 2
// 3 4, bringing up M(3) gives 3 0 1 2 4, and then M(1) gives 3 1 0 2 4. A swap would have left
// M(0) in fourth place.
TEST_F(Killers, GoToTheHeadOfAListWithoutCaptures) {
  MoveList list = List({0, 0, 0, 0, 0}, 0);
  main_thread.killer_1[7] = M(3);
  main_thread.killer_2[7] = M(1);
  list.value[3] = 33;
  Killers_To_Front(main_thread, list, 7, 0);
  EXPECT_EQ(Moves(list), (std::vector<Move>{M(3), M(1), M(0), M(2), M(4)}));
  EXPECT_EQ(list.value[0], 33);  // the value travels with its move
}

// With start 1 the first place is untouched, and the killers go to places 1 and 2. The second
// capture, M(1), is pushed behind both.
TEST_F(Killers, StandBehindTheBestCaptureWhenStartIsOne) {
  MoveList list = List({30, 12, 0, 0, 0, 0}, 2);
  main_thread.killer_1[2] = M(4);
  main_thread.killer_2[2] = M(5);
  Killers_To_Front(main_thread, list, 2, 1);
  EXPECT_EQ(Moves(list), (std::vector<Move>{M(0), M(4), M(5), M(1), M(2), M(3)}));
}

TEST_F(Killers, MissingOrEarlierKillersLeaveTheListAlone) {
  const MoveList before = List({30, 0, 0, 0}, 1);
  MoveList list = before;
  main_thread.killer_1[4] = Make_Move_Word(0, quiet, H7, H8, ROOK);  // belongs to another position
  main_thread.killer_2[4] = M(0);                                    // stands before position start + 1
  Killers_To_Front(main_thread, list, 4, 1);
  EXPECT_EQ(Moves(list), Moves(before));
  // Other plies' killers are not read.
  main_thread.killer_1[5] = M(3);
  // M(3) is in the list and beyond the start, so it would have moved if the killer of ply 5 were
  // used at ply 4.
  Killers_To_Front(main_thread, list, 4, 1);
  EXPECT_EQ(Moves(list), Moves(before));
}

// The arguments after the list are the index of the move in it and the ply. A new move takes the
// first slot and the old first goes to the second. Repeating the current first must change
// nothing, since a shift would put the same move in both slots and lose the other killer.
TEST_F(Killers, UpdateShiftsTheNewestInAndIgnoresTheCurrentFirst) {
  const MoveList list = List({0, 0, 0}, 0);
  Killer_Update(main_thread, list, 0, 9);
  EXPECT_EQ(main_thread.killer_1[9], M(0));
  EXPECT_EQ(main_thread.killer_2[9], 0u);
  Killer_Update(main_thread, list, 1, 9);
  EXPECT_EQ(main_thread.killer_1[9], M(1));
  EXPECT_EQ(main_thread.killer_2[9], M(0));
  Killer_Update(main_thread, list, 1, 9);  // already the first killer
  EXPECT_EQ(main_thread.killer_1[9], M(1));
  EXPECT_EQ(main_thread.killer_2[9], M(0));
  Killer_Update(main_thread, list, 0, 9);
  EXPECT_EQ(main_thread.killer_1[9], M(0));
  EXPECT_EQ(main_thread.killer_2[9], M(1));
  // The or of the four words is zero only if each is, so the plies on either side of 9 were not
  // written.
  EXPECT_EQ(main_thread.killer_1[8] | main_thread.killer_2[8] | main_thread.killer_1[10] | main_thread.killer_2[10], 0u);
  Killers_Clear(main_thread);
  for (int ply = 0; ply < MAX_PLY; ++ply) ASSERT_EQ(main_thread.killer_1[ply] | main_thread.killer_2[ply], 0u) << ply;
}

TEST(BestLine, FromCurrentTakesTheMovesOfThePathUpToTheLength) {
  for (int i = 0; i < MAX_PLY; ++i) main_thread.current_line[i] = M(i % 60);
  const MoveList list = List({0, 0, 0}, 0);
  // Puts the list's move at index 2 on ply 1 of the path. The M(2) at ply 2 of the result below
  // comes from the fill loop instead.
  Line_Set(main_thread, list, 2, 1);
  EXPECT_EQ(main_thread.current_line[1], M(2));
  Best_Line_From_Current(main_thread, -42, 3);
  EXPECT_EQ(main_thread.best_line.length, 3);
  EXPECT_EQ(main_thread.best_line.score_move, -42);
  EXPECT_EQ(std::vector<Move>(main_thread.best_line.move, main_thread.best_line.move + 3), (std::vector<Move>{M(0), M(2), M(2)}));
  Best_Line_From_Current(main_thread, 0, 0);
  EXPECT_EQ(main_thread.best_line.length, 0);
  EXPECT_EQ(main_thread.best_line.score_move, 0);
}

TEST(BestLine, PathsLongerThanTheArraysAreRecordedUpToPly100) {
  for (int i = 0; i < MAX_PLY; ++i) main_thread.current_line[i] = M(i % 60);
  // A length of 130 is cut to MAX_PLY, which keeps the copy within the arrays.
  Best_Line_From_Current(main_thread, 7, 130);
  EXPECT_EQ(main_thread.best_line.length, MAX_PLY);
  EXPECT_EQ(main_thread.best_line.move[100], M(100 % 60));
}

TEST(BestLine, SaveAndRestoreCopyMovesScoreAndLength) {
  for (int i = 0; i < 5; ++i) main_thread.current_line[i] = M(10 + i);
  Best_Line_From_Current(main_thread, 300, 5);
  PV_line own{};
  Best_Line_Save(main_thread, own);
  EXPECT_EQ(own.length, 5);
  EXPECT_EQ(own.score_move, 300);
  EXPECT_EQ(own.move[4], M(14));
  // Overwrites the shared line with another score and length, so the restore can only succeed from
  // the saved copy.
  Best_Line_From_Current(main_thread, -1, 2);
  Best_Line_Restore(main_thread, own);
  EXPECT_EQ(main_thread.best_line.length, 5);
  EXPECT_EQ(main_thread.best_line.score_move, 300);
  EXPECT_EQ(std::vector<Move>(main_thread.best_line.move, main_thread.best_line.move + 5),
            (std::vector<Move>{M(10), M(11), M(12), M(13), M(14)}));
}

}  // namespace

// The helpers' move orders: each a permutation that keeps the first move, and all different;
// and the root lines a helper shows the main thread.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "search/helpers.h"
#include "search/root_line.h"

namespace {

// From any first place (after the first move on a line's nodes, after the captures and
// killers elsewhere): a permutation of the moves from there, those before it in place.
TEST(SiblingSlot, EveryOrderSearchesEachLaterMoveOnce) {
  std::vector<Sibling_Order> orders{Sibling_Order{}};
  for (int h = 1; h <= 255; ++h) orders.push_back(Helper_Order(h));
  for (const Sibling_Order& o : orders)
    for (int first : {1, 3, 9})
      for (int count = first + 1; count <= 218; ++count) {
        std::vector<int> seen(count, 0);
        for (int i = first; i < count; ++i) {
          const int slot = Sibling_Slot(o, i, count, first);
          ASSERT_GE(slot, first) << "count " << count << " first " << first;
          ASSERT_LT(slot, count) << "count " << count << " first " << first;
          ++seen[slot];
        }
        for (int s = first; s < count; ++s) ASSERT_EQ(seen[s], 1) << "count " << count << " slot " << s;
      }
}

TEST(SiblingSlot, MainThreadKeepsTheListsOrder) {
  for (int i = 1; i < 40; ++i) EXPECT_EQ(Sibling_Slot(Sibling_Order{}, i, 40), i);
}

TEST(HelperOrder, HelpersStartApartFromEachOtherAndTheMainThread) {
  std::set<std::pair<bool, int>> taken{{false, 0}};
  for (int h = 1; h <= 255; ++h) {
    const Sibling_Order o = Helper_Order(h);
    EXPECT_TRUE(taken.insert({o.reversed, o.offset}).second) << "helper " << h;
  }
  // The first two start halfway, one each way; the next pair a quarter in.
  EXPECT_FALSE(Helper_Order(1).reversed);
  EXPECT_EQ(Helper_Order(1).offset, 512);
  EXPECT_TRUE(Helper_Order(2).reversed);
  EXPECT_EQ(Helper_Order(2).offset, 512);
  EXPECT_FALSE(Helper_Order(3).reversed);
  EXPECT_EQ(Helper_Order(3).offset, 256);
}

Root_Line Line(int depth, i32 score, Move first) {
  Root_Line r{};
  r.depth = depth;
  r.score = score;
  r.line.move[0] = first;
  r.line.move[1] = Move(first + 1);
  r.line.length = 2;
  return r;
}

TEST(BetterRootLine, DeeperOrAnotherMoveAsDeepWithABetterScoreForTheSideToMove) {
  const Move ours_move = 100, other = 200;
  struct Case {
    int depth;
    i32 score;
    Move first;
    int white;
    bool better;
  } cases[] = {
      {11, 30, ours_move, 1, true},    // deeper: the deeper line of our move
      {11, 10, other, 1, true},        // deeper, whatever its score
      {10, 30, other, 1, true},        // as deep, a move ours had not reached
      {10, 30, ours_move, 1, false},   // as deep, the same move: nothing to gain
      {10, 10, other, 1, false},       // as deep, worse
      {9, 90, other, 1, false},        // shallower, whatever its score
      {10, 10, other, 0, true},        // Black: a lower score is better
      {10, 30, other, 0, false},
  };
  const Root_Line ours = Line(10, 20, ours_move);
  for (const Case& c : cases)
    EXPECT_EQ(Better_Root_Line(Line(c.depth, c.score, c.first), ours, c.white), c.better)
        << "depth " << c.depth << " score " << c.score << " move " << c.first << " white " << c.white;
}

// A mate found stands against a deeper line of another move unless that one mates sooner.
TEST(BetterRootLine, AMateFoundGivesWayOnlyToABetterScore) {
  const i32 mate_in_3 = SCORE_MATE - 5, mate_in_2 = SCORE_MATE - 3;
  for (int white : {1, 0}) {
    const i32 side = white ? 1 : -1;
    const Root_Line ours = Line(8, side * mate_in_3, 100);
    EXPECT_FALSE(Better_Root_Line(Line(9, side * 500, 200), ours, white)) << "white " << white;
    EXPECT_TRUE(Better_Root_Line(Line(9, side * mate_in_2, 200), ours, white)) << "white " << white;
    EXPECT_TRUE(Better_Root_Line(Line(9, side * 500, 100), ours, white)) << "white " << white;  // our move, deeper
    // Being mated is no mate found: a deeper line may still show a way out.
    EXPECT_TRUE(Better_Root_Line(Line(9, -side * mate_in_2, 200), Line(8, -side * mate_in_3, 100), white));
  }
}

TEST(PublishedLine, ReadsTheLastWholeWriteAndNothingBeforeOrDuringOne) {
  Published_Line slot;
  Root_Line r;
  EXPECT_FALSE(Read_Published_Line(slot, r));  // nothing published in this search yet
  Publish_Line(slot, 7, -15, Line(0, 0, 300).line);
  Publish_Line(slot, 8, 25, Line(0, 0, 400).line);
  ASSERT_TRUE(Read_Published_Line(slot, r));
  EXPECT_EQ(r.depth, 8);
  EXPECT_EQ(r.score, 25);
  ASSERT_EQ(r.line.length, 2);
  EXPECT_EQ(r.line.move[0], 400);
  EXPECT_EQ(r.line.move[1], 401);
  // A write under way (an odd sequence number) is not read, even with a length out of range.
  slot.sequence.fetch_add(1);
  slot.line.line.length = 255;
  EXPECT_FALSE(Read_Published_Line(slot, r));
}

}  // namespace

// The helpers' move orders: each a permutation that keeps the first move, and all different.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "search/helpers.h"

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

}  // namespace

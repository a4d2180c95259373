// The levels: continuous over the range, weaker below, the full search at the top; the choice
// among the lines stays within the margin and repeats for the same position.
#include <gtest/gtest.h>

#include "search/strength.h"

namespace {

TEST(Strength, TopIsTheFullSearchAndEveryLowerLevelIsBounded) {
  EXPECT_FALSE(Strength_For_Elo(strength_elo_max).on);
  EXPECT_FALSE(Strength_For_Elo(strength_elo_max + 500).on);
  // Below the range the lowest level holds, not the full search.
  EXPECT_EQ(Strength_For_Elo(strength_elo_min - 300).nodes, Strength_For_Elo(strength_elo_min).nodes);
  Strength_Setting last = Strength_For_Elo(strength_elo_min);
  for (int elo = strength_elo_min; elo < strength_elo_max; ++elo) {
    const Strength_Setting s = Strength_For_Elo(elo);
    ASSERT_TRUE(s.on) << elo;
    ASSERT_GT(s.nodes, 0u) << elo;
    ASSERT_GE(s.lines, 1) << elo;
    // A stronger level never searches less nor chooses more loosely, and no step is a jump.
    ASSERT_GE(s.nodes, last.nodes) << elo;
    ASSERT_LE(s.nodes, last.nodes + last.nodes / 20 + 2) << elo;
    ASSERT_LE(s.margin, last.margin) << elo;
    last = s;
  }
}

TEST(Strength, ChoiceStaysWithinTheMarginAndRepeats) {
  const Strength_Setting s = Strength_For_Elo(strength_elo_min);
  ASSERT_GT(s.margin, 0);
  // Scores from White's side, best first for White; the last two trail by more than the margin.
  Root_Line lines[5] = {};
  const i32 scores[5] = {40, 40 - s.margin / 2, 40 - s.margin, 40 - s.margin - 1, -500};
  for (int i = 0; i < 5; ++i) lines[i].score = scores[i];
  int seen[5] = {};
  for (u64 key = 1; key <= 2000; ++key) {
    const int c = Choose_Line(lines, 5, s, key * 0x9E3779B97F4A7C15ull, 1);
    ASSERT_LT(c, 3) << key;
    ASSERT_EQ(c, Choose_Line(lines, 5, s, key * 0x9E3779B97F4A7C15ull, 1));
    ++seen[c];
  }
  // Near-equal moves vary with the position; the best is still the most often chosen.
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[0], seen[1]);
  EXPECT_GT(seen[0], seen[2]);
  // For Black the same scores negated choose the same way.
  for (int i = 0; i < 5; ++i) lines[i].score = -scores[i];
  for (u64 key = 1; key <= 200; ++key) EXPECT_LT(Choose_Line(lines, 5, s, key, 0), 3) << key;
  // The full search always plays its best line.
  EXPECT_EQ(Choose_Line(lines, 5, Strength_For_Elo(strength_elo_max), 7, 0), 0);
}

}  // namespace

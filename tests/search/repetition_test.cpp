// Repetitions: the search path from ply 4 on, the game before the root below it.
#include <gtest/gtest.h>

#include "board/zobrist.h"
#include "search/repetition.h"

TEST(Repetition, PathKeysStartWithTheirSlotNumbers) {
  static Search_Thread t;
  Path_Keys_Reset(t);
  for (int i = 0; i < MAX_PLY; ++i) ASSERT_EQ(t.search_path_keys[i], u64(i));
}

// From ply 4 on only the search path is consulted, every second slot from four plies back; up
// to ply 3 only the game history, counted from the root's game ply.
TEST(Repetition, PathFromPly4AndGameBelowIt) {
  const u64 k = 0x1234567890abcdefULL;
  static Search_Thread t;
  struct PathCase {
    int ply;
    int slot;  // where k is stored in the search path
    bool repeated;
  };
  const PathCase path_cases[] = {
      {4, 0, true}, {5, 1, true}, {6, 2, true}, {6, 0, true}, {9, 1, true}, {100, 0, true}, {100, 96, true},
      {5, 3, false},  // two plies back is never compared
      {6, 3, false},  // odd distance: the other side to move
      {6, 5, false}, {6, 6, false}, {100, 97, false}, {100, 98, false},
  };
  for (const PathCase& c : path_cases) {
    History_Reset();
    History_Store(k, 0);  // the game history is not consulted from ply 4 on
    Path_Keys_Reset(t);
    t.search_path_keys[c.slot] = k;
    t.search_path_keys[c.ply] = k;
    EXPECT_EQ(Is_Repetition(t, k, c.ply), c.repeated) << "ply " << c.ply << " slot " << c.slot;
  }

  struct GameCase {
    int game_ply, ply;
    int slot;  // where k is stored in the game history
    bool repeated;
  };
  const GameCase game_cases[] = {
      {10, 1, 7, true}, {10, 2, 8, true}, {10, 2, 0, true}, {10, 3, 9, true}, {10, 3, 1, true},
      {2, 2, 0, true},  {1, 3, 0, true},  {3, 1, 0, true},
      {10, 2, 10, false},  // two plies back
      {10, 2, 9, false},   // odd distance
      {10, 1, 8, false}, {1, 2, 0, false}, {0, 3, 0, false}, {2, 1, 0, false},
  };
  for (const GameCase& c : game_cases) {
    History_Reset();
    History_Store(k, u16(c.slot));
    shared.game_ply = u16(c.game_ply);
    Path_Keys_Reset(t);
    for (int i = 0; i < MAX_PLY; ++i) t.search_path_keys[i] = k ^ (i == c.ply ? 0 : 1);
    t.search_path_keys[0] = k;  // the search path is not consulted below ply 4
    EXPECT_EQ(Is_Repetition(t, k, c.ply), c.repeated)
        << "game ply " << c.game_ply << " ply " << c.ply << " slot " << c.slot;
  }
}

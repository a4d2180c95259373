// Repetitions of a node's position on the search path or in the game before the root.
#pragma once
#include "search/shared.h"
#include "search/thread.h"

// Whether the node at ply (its key in the path's slot ply) repeats an earlier position.
inline bool Is_Repetition(const Search_Thread& t, u64 key, int ply) {
  if (ply >= 4) {
    for (int i = ply - 4; i >= 0; i -= 2)
      if (t.search_path_keys[i] == key) return true;
  } else if (shared.game_ply + ply >= 4) {
    const u64* history = shared.game_history;
    for (int i = shared.game_ply + ply - 4; i >= 0; i -= 2)
      if (history[i] == key) return true;
  }
  return false;
}

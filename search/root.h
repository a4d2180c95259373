// One iteration over the root moves.
#pragma once
#include "board/move.h"
#include "search/thread.h"

// Returns the score in White's view. After a stop, use it only if t.root_best_found is true.
// Shared is for searches with helpers.
template <Color Us, bool Shared = false>
i32 Root_Search(Search_Thread& t, MoveList& list, u8 depth);

inline i32 Root_Search_White(Search_Thread& t, MoveList& list, u8 depth) { return Root_Search<WHITE>(t, list, depth); }
inline i32 Root_Search_Black(Search_Thread& t, MoveList& list, u8 depth) { return Root_Search<BLACK>(t, list, depth); }

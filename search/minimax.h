// The two sides of the minimax search: white maximizes, black minimizes, and every score
// stays from white's point of view.
#pragma once
#include "board/types.h"

// What differs between the maximizing and the minimizing side: the bound a node raises and
// the direction of "better".
template <Color Us>
struct Minimax;
template <>
struct Minimax<WHITE> {
  static constexpr i32 worst = -SCORE_INFINITE;
  static bool Better(i32 a, i32 b) { return a > b; }
  static i32 Mate_Taken(int ply) { return SCORE_MATE - 1000 * ply; }  // we capture their king
};
template <>
struct Minimax<BLACK> {
  static constexpr i32 worst = SCORE_INFINITE;
  static bool Better(i32 a, i32 b) { return a < b; }
  static i32 Mate_Taken(int ply) { return 1000 * ply - SCORE_MATE; }
};

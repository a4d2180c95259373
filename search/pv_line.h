// A line of moves from the root with its score: the principal variation records.
#pragma once
#include "board/move.h"

struct PV_line {
  Move move[MAX_PLY];
  i32 score_move;
  u8 length;
};

inline void Copy_Line(PV_line& to, const PV_line& from) {
  for (int i = 0; i < from.length; ++i) to.move[i] = from.move[i];
  to.score_move = from.score_move;
  to.length = from.length;
}

// The root's move list and its legal moves, for both deepenings.
#pragma once
#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"

template <Color Us>
void Generate_All(MoveList& list, const Bitboard& p) {
  Generate_Captures<Us>(list, p);
  Generate_Quiet<Us>(list, p);
}

template <Color Us>
bool Is_Legal(Bitboard& p, MoveList& list, int i) {
  UndoRecord undo;
  Make_Move<Us>(p, list.move, u8(i), undo);
  const bool legal = !King_Attacked<Us>(p);
  Unmake_Move<Us>(p, list.move, u8(i), undo);
  return legal;
}

// The first legal move in generation order, 0 when there is none.
template <Color Us>
Move First_Legal_Move(Bitboard& p) {
  MoveList list;
  Generate_All<Us>(list, p);
  for (int i = 0; i < list.count; ++i)
    if (Is_Legal<Us>(p, list, i)) return list.move[i];
  return 0;
}

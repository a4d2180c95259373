// One iteration over the root moves.
#pragma once
#include "board/bitboard.h"
#include "board/move.h"

// Whether the last root search adopted a best move from a move it searched to the end.
extern bool root_best_found;

template <Color Us>
i32 Root_Search(Bitboard& p, MoveList& list, u8 depth);

inline i32 Root_Search_White(Bitboard& p, MoveList& list, u8 depth) { return Root_Search<WHITE>(p, list, depth); }
inline i32 Root_Search_Black(Bitboard& p, MoveList& list, u8 depth) { return Root_Search<BLACK>(p, list, depth); }

// Quiescence search: captures and promotions until the position is quiet.
#pragma once
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "search/minimax.h"
#include "search/ordering.h"
#include "search/thread.h"

namespace quiescence_detail {

// Leaves out captures that cannot lift the score to the bound: the opponent's cheap pieces
// are taken out of the target set before the capture generator runs.
template <Color Us>
inline i32 Narrow_Targets(Bitboard& p, i32 stand_pat, i32 bound) {
  constexpr Color Them = Side<Us>::them;
  const i32 behind = Us == WHITE ? bound - stand_pat : stand_pat - bound;
  const u64* their = Piece_Sets<Them>(p);
  u64& targets = Colour_Set<Them>(p);
  p.saved_piece_set = targets;
  if (behind <= 160) return stand_pat;
  targets &= ~their[PAWN];
  if (behind > 500) targets &= ~(their[KNIGHT] | their[BISHOP]);
  if (behind > 700) targets &= ~their[ROOK];
  return Us == WHITE ? stand_pat + 160 : stand_pat - 160;
}

}  // namespace quiescence_detail

template <Color Us>
i32 Quiescence(Search_Thread& t, i32 alpha, i32 beta, u8 ply, u8 pv_flag) {
  using M = Minimax<Us>;
  constexpr Color Them = Side<Us>::them;
  Bitboard& p = t.position;
  const i32 stand_pat = i32(p.value_white_material) - i32(p.value_black_material) + Evaluate(p, t.pawn_cache);

  // own_bound is the bound this side raises (alpha for white, beta for black).
  i32& own_bound = Us == WHITE ? alpha : beta;
  const i32 other_bound = Us == WHITE ? beta : alpha;
  bool improved = false;
  if (M::Better(stand_pat, own_bound)) {
    if (!M::Better(other_bound, stand_pat)) return stand_pat;
    own_bound = stand_pat;
    improved = true;
  }

  const i32 start = quiescence_detail::Narrow_Targets<Us>(p, stand_pat, own_bound);
  MoveList list;
  Generate_Captures<Us>(list, p);
  Sort_Captures(list);
  Colour_Set<Them>(p) = p.saved_piece_set;

  PV_line own_line;
  own_line.length = 0;
  own_line.score_move = 0;
  i32 best = start;
  UndoRecord undo;
  for (int i = 0; i < list.capture_count; ++i) {
    const Move m = list.move[i];
    if (Captured_Piece(m) == KING) {
      // The previous move left its king en prise.
      if (pv_flag) {
        if (ply < MAX_PLY) t.current_line[ply] = m;
        Best_Line_From_Current(t, M::Mate_Taken(ply), ply);
      }
      return M::Mate_Taken(ply);
    }
    Make_Move<Us, true>(p, list.move, u8(i), undo);
    if (pv_flag && ply < MAX_PLY) t.current_line[ply] = m;
    const i32 score = Quiescence<Them>(t, alpha, beta, u8(ply + 1), pv_flag);
    Unmake_Move<Us>(p, list.move, u8(i), undo);
    if (M::Better(score, best)) {
      if (M::Better(score, own_bound)) {
        if (!M::Better(other_bound, score)) return score;
        own_bound = score;
        improved = true;
        if (pv_flag) Best_Line_Save(t, own_line);
      }
      best = score;
    }
  }
  if (improved && pv_flag) {
    if (best == start) Best_Line_From_Current(t, start, ply);
    else Best_Line_Restore(t, own_line);
  }
  return best;
}

inline i32 Quiescence_White(Search_Thread& t, i32 alpha, i32 beta, u8 ply, u8 pv_flag) {
  return Quiescence<WHITE>(t, alpha, beta, ply, pv_flag);
}
inline i32 Quiescence_Black(Search_Thread& t, i32 alpha, i32 beta, u8 ply, u8 pv_flag) {
  return Quiescence<BLACK>(t, alpha, beta, ply, pv_flag);
}

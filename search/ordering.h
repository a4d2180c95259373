// Move ordering (capture sort, killers) and the principal variation records.
#pragma once
#include "board/move.h"

struct PV_line {
  Move move[MAX_PLY];
  i32 score_move;
  u8 length;
};

extern Move killer_1[MAX_PLY];
extern Move killer_2[MAX_PLY];
extern Move current_line[MAX_PLY];
extern PV_line best_line;

// Exchange sort of the capture section, highest value first; equal values never swap.
inline void Sort_Captures(MoveList& list) {
  const int n = list.capture_count;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (list.value[i] < list.value[j]) {
        const Move m = list.move[i];
        list.move[i] = list.move[j];
        list.move[j] = m;
        const i32 v = list.value[i];
        list.value[i] = list.value[j];
        list.value[j] = v;
      }
}

// Moves the first entry equal to wanted at or after position `to` there, shifting the
// entries in between one place toward the end.
inline void Move_To(MoveList& list, Move wanted, int to) {
  if (!wanted) return;  // no killer or stored move: no generated move word is 0
  for (int j = to; j < list.count; ++j) {
    if (list.move[j] != wanted) continue;
    const i32 value = list.value[j];
    for (int i = j; i > to; --i) {
      list.move[i] = list.move[i - 1];
      list.value[i] = list.value[i - 1];
    }
    list.move[to] = wanted;
    list.value[to] = value;
    return;
  }
}

inline void Killers_To_Front(MoveList& list, int ply, int start) {
  Move_To(list, killer_1[ply], start);
  Move_To(list, killer_2[ply], start + 1);
}

inline void Killer_Update(const MoveList& list, u8 index, int ply) {
  const Move m = list.move[index];
  if (m == killer_1[ply]) return;
  killer_2[ply] = killer_1[ply];
  killer_1[ply] = m;
}

void Killers_Clear();

inline void Line_Set(const MoveList& list, u8 index, int ply) { current_line[ply] = list.move[index]; }

// A line can hold plies 0 to 100; a longer path is recorded up to there.
inline void Best_Line_From_Current(i32 score, int length) {
  if (length > MAX_PLY) length = MAX_PLY;
  for (int i = 0; i < length; ++i) best_line.move[i] = current_line[i];
  best_line.score_move = score;
  best_line.length = u8(length);
}

inline void Copy_Line(PV_line& to, const PV_line& from) {
  for (int i = 0; i < from.length; ++i) to.move[i] = from.move[i];
  to.score_move = from.score_move;
  to.length = from.length;
}

inline void Best_Line_Save(PV_line& own) { Copy_Line(own, best_line); }
inline void Best_Line_Restore(const PV_line& own) { Copy_Line(best_line, own); }

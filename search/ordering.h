// Move ordering (capture sort, killers) and the principal variation records.
#pragma once
#include "board/move.h"
#include "search/pv_line.h"
#include "search/thread.h"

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

inline void Killers_To_Front(const Search_Thread& t, MoveList& list, int ply, int start) {
  Move_To(list, t.killer_1[ply], start);
  Move_To(list, t.killer_2[ply], start + 1);
}

inline void Killer_Update(Search_Thread& t, const MoveList& list, u8 index, int ply) {
  const Move m = list.move[index];
  if (m == t.killer_1[ply]) return;
  t.killer_2[ply] = t.killer_1[ply];
  t.killer_1[ply] = m;
}

inline void Killers_Clear(Search_Thread& t) {
  for (int i = 0; i < MAX_PLY; ++i) t.killer_1[i] = t.killer_2[i] = 0;
}

inline void Line_Set(Search_Thread& t, const MoveList& list, u8 index, int ply) { t.current_line[ply] = list.move[index]; }

// A line can hold plies 0 to 100; a longer path is recorded up to there.
inline void Best_Line_From_Current(Search_Thread& t, i32 score, int length) {
  if (length > MAX_PLY) length = MAX_PLY;
  for (int i = 0; i < length; ++i) t.best_line.move[i] = t.current_line[i];
  t.best_line.score_move = score;
  t.best_line.length = u8(length);
}

inline void Best_Line_Save(const Search_Thread& t, PV_line& own) { Copy_Line(own, t.best_line); }
inline void Best_Line_Restore(Search_Thread& t, const PV_line& own) { Copy_Line(t.best_line, own); }

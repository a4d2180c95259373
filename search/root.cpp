/*
 * Searches the root moves once at a given depth. The first move gets an open window, later ones a
 * window one point wide that is opened only when they beat the best so far. Scores are in White's
 * view, so White raises best and Black lowers it. The caller deepens by calling again, and reads
 * t.best_line and t.root_best_found after each call.
 */
#include "search/root.h"

#include "board/check.h"
#include "board/zobrist.h"
#include "diag/selftest.h"
#include "platform/output.h"
#include "search/alpha_beta.h"
#include "search/hash_table.h"
#include "search/minimax.h"
#include "search/output.h"
#include "search/shared.h"

template <Color Us, bool Shared>
i32 Root_Search(Search_Thread& t, MoveList& list, u8 depth) {
  using M = Minimax<Us>;
  constexpr Color Them = Side<Us>::them;
  constexpr bool white = Us == WHITE;
  Bitboard& p = t.position;
  t.root_best_found = false;
  // The 0 returned here is no score: root_best_found, already false, tells the caller to discard
  // it.
  if (Search_Stopped()) return 0;

  // Each child's key is derived from this one, and it is put back after every move.
  const u64 root_key = p.hash_key;
  Killers_Clear(t);
  Sort_Captures(list);
  Hash_Move_To_Front<Shared>(list, root_key);
  Bitboard test;
  Copy_Position(test, p);
  i32 best = M::worst;
  int currmovenumber = 1;
  u8 best_index = 0;
  bool legal = false;
  PV_line root_line;
  root_line.length = 0;
  root_line.score_move = 0;
  UndoRecord undo;

  for (int i = 0; i < list.count; ++i) {
    Make_Move<Us>(p, list.move, u8(i), undo);
    if (King_Attacked<Us>(p)) {
      Unmake_Move<Us>(p, list.move, u8(i), undo);
      // An illegal move gets the mover's mated score and counts neither as a node nor in
      // currmovenumber.
      list.value[i] = white ? -SCORE_MATE : SCORE_MATE;
      continue;
    }
    ++t.root_node_count;
    legal = true;
    if (Is_Main(t)) Info_Currmove(list, currmovenumber, u8(i), depth);
    const Move m = list.move[i];
    t.current_line[0] = m;
    p.hash_key = Key_After_Move<Us>(root_key, m, p, undo);
    // The child is at ply 1, so its key goes in slot 1; a node at ply 5 looks there for a
    // repetition.
    t.search_path_keys[1] = p.hash_key;
    u8 child_depth = depth, child_check = 0;
    Check_Extension<Them>(p, depth, child_depth, child_check);
    const u8 kind = u8(Move_Kind(m));

    i32 v;
    if (i == 0) {
      v = white ? Alpha_Beta<Them, Shared>(t, best, SCORE_INFINITE, child_depth, 1, kind, 1, child_check, 0)
                : Alpha_Beta<Them, Shared>(t, -SCORE_INFINITE, best, child_depth, 1, kind, 1, child_check, 0);
    } else {
      // With best at 25, White tries 25 to 26 and Black 24 to 25. This only asks whether the move
      // beats best; if so, the search below finds by how much.
      v = white ? Alpha_Beta<Them, Shared>(t, best, best + 1, child_depth, 1, kind, 0, child_check, 0)
                : Alpha_Beta<Them, Shared>(t, best - 1, best, child_depth, 1, kind, 0, child_check, 0);
      if (M::Better(v, best))
        v = white ? Alpha_Beta<Them, Shared>(t, best, SCORE_INFINITE, child_depth, 1, kind, 1, child_check, 0)
                  : Alpha_Beta<Them, Shared>(t, -SCORE_INFINITE, best, child_depth, 1, kind, 1, child_check, 0);
    }
    Unmake_Move<Us>(p, list.move, u8(i), undo);
    p.hash_key = root_key;
    list.value[i] = v;

    // A move whose search was cut short by a stop has no real score: it never becomes best.
    if (!Search_Stopped() && M::Better(v, best)) {
      best = v;
      best_index = u8(i);
      t.best_from = u8(From_Square(m));
      t.best_to = u8(To_Square(m));
      t.root_best_found = true;
      // Later moves reuse t.best_line, so the best line is kept here and restored after the loop.
      Best_Line_Save(t, root_line);
      if constexpr (Shared)
        if (t.published) Publish_Line(*t.published, depth, v, root_line);
      if (Is_Main(t) && v != t.best_line.score_move) Output_Write(white ? "ERROR white value \n" : "ERROR black value \n");
    }
    if (!Search_Stopped()) {
      ++currmovenumber;
      if (Is_Main(t)) Info_Root_Line(white, root_line, t.root_node_count, depth, best);
    }
  }
  // Checks the position against the copy taken before the loop, as every make must have been
  // undone.
  Compare_Position(test, p);

  if (legal) {
    if (t.root_best_found) {
      Best_Line_Restore(t, root_line);
      Hash_Store<Shared>(list, best_index, root_key, best, flag_all, 0, depth);
    }
    return best;
  }
  // No legal move: mate if the king is attacked, otherwise stalemate at 0.
  const i32 score = King_Attacked<Us>(p) ? (white ? -SCORE_MATE : SCORE_MATE) : 0;
  Best_Line_From_Current(t, score, 0);
  return score;
}

// The template's body is visible only here, so each combination that callers use must be
// instantiated.
template i32 Root_Search<WHITE, false>(Search_Thread&, MoveList&, u8);
template i32 Root_Search<BLACK, false>(Search_Thread&, MoveList&, u8);
template i32 Root_Search<WHITE, true>(Search_Thread&, MoveList&, u8);
template i32 Root_Search<BLACK, true>(Search_Thread&, MoveList&, u8);

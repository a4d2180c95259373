#include "search/alpha_beta.h"

#include "board/check.h"
#include "board/zobrist.h"
#include "search/hash_table.h"
#include "search/polling.h"
#include "search/quiescence.h"
#include "search/repetition.h"

namespace {

constexpr i32 futility_margin[8] = {130, 130, 300, 300, 300, 300, 300, 300};

// Deeper plies than the per-ply arrays hold are searched as horizon nodes.
constexpr int last_full_ply = MAX_PLY - 1;

// The window a side searches with one point of width, on its own bound.
template <Color Us>
struct Window;
template <>
struct Window<WHITE> {
  static i32 Null_Low(i32 alpha, i32) { return alpha; }
  static i32 Null_High(i32 alpha, i32) { return alpha + 1; }
};
template <>
struct Window<BLACK> {
  static i32 Null_Low(i32, i32 beta) { return beta - 1; }
  static i32 Null_High(i32, i32 beta) { return beta; }
};

template <Color Us>
inline bool Probe_Cuts(u8 flag, i32 score, i32 alpha, i32 beta) {
  if (score == no_value) return false;
  if constexpr (Us == WHITE) {
    if (flag == flag_cut) return score >= beta;
    return (flag == flag_exact || flag == flag_all) && score < alpha;
  } else {
    if (flag == flag_cut) return score <= alpha;
    return (flag == flag_exact || flag == flag_all) && score > beta;
  }
}

// Whether the stored score of this position ends the node: deep enough and a bound beyond the
// window; the score in score.
template <Color Us, bool Shared>
inline bool Table_Cuts(u64 key, int remaining, i32 alpha, i32 beta, i32& score) {
  const hash_entry& e = Hash_Entry(key);
  if constexpr (Shared) {
    const Score_Half h = Score_Read(e);
    if (h.check != Hash_Check(key) || h.depth < remaining || !Probe_Cuts<Us>(h.flag, h.score, alpha, beta)) return false;
    score = h.score;
  } else {
    if (e.score_key != Hash_Check(key) || e.score_depth < remaining || !Probe_Cuts<Us>(e.score_flag, e.score, alpha, beta))
      return false;
    score = e.score;
  }
  return true;
}

// Where the first move of the ordered list stands in a list of sorted captures alone, -1 when
// that needs the quiet moves. A stored quiet move is placed after the captures, where the
// quiet moves will be written.
template <Color Us>
inline int First_Before_Quiets(MoveList& list, const Bitboard& p, Move stored) {
  if (!stored) return list.capture_count > 0 ? 0 : -1;
  for (int j = 0; j < list.capture_count; ++j)
    if (list.move[j] == stored) return j;
  if (!Generates_Quiet<Us>(p, stored)) return -1;
  list.move[list.capture_count] = stored;
  return list.capture_count;
}

// Adds the quiet moves to a list that holds the sorted captures and puts it in search order:
// the killers after the best capture, the stored move first.
template <Color Us>
inline void Complete_List(MoveList& list, const Search_Thread& t, int ply, Move stored) {
  Generate_Quiet<Us>(list, t.position);
  Killers_To_Front(t, list, ply, list.capture_count > 0 && list.value[0] >= 0 ? 1 : 0);
  Move_To(list, stored, 0);
}

// The first of the moves searched reduced off the line: those after the captures and killers.
inline int First_Reduced(const MoveList& list) { return list.capture_count + 3; }

// Where a helper's own order starts at this node, 0 where it keeps the list's order (one
// thread always does): after the first move on a line's nodes; elsewhere, on nodes this deep,
// after the captures and killers, so among the moves searched reduced alone. There every
// thread must search them all, and apart they meet each other's results; shallower nodes
// are cheap enough to search twice (3 to 7 plies tried, 5 best).
constexpr int helper_order_remaining = 5;
template <bool Shared>
inline int Helper_Order_From(const Search_Thread& t, u8 pv_flag, const MoveList& list, int remaining) {
  if constexpr (Shared) {
    if (Is_Main(t)) return 0;
    if (pv_flag) return 1;
    return remaining >= helper_order_remaining ? First_Reduced(list) : 0;
  } else {
    return 0;
  }
}

[[maybe_unused]] inline bool Listed(const MoveList& list, Move m) {
  for (int j = 0; j < list.count; ++j)
    if (list.move[j] == m) return true;
  return false;
}

[[maybe_unused]] inline bool Same_List(const MoveList& a, const MoveList& b) {
  if (a.count != b.count || a.capture_count != b.capture_count) return false;
  for (int j = 0; j < a.count; ++j)
    if (a.move[j] != b.move[j]) return false;
  return true;
}

}  // namespace

template <Color Us, bool Shared>
i32 Null_Move(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag, u8 in_check,
              u8 null_flag, u64 key) {
  constexpr Color Them = Side<Us>::them;
  Bitboard& p = t.position;
  if (null_flag || depth <= 4 || depth - ply < 2 || pv_flag || last_move_kind == capture || in_check) return no_value;

  const u8 ep_yes = p.taking_passage_yes, ep_x = p.taking_passage_x, ep_y = p.taking_passage_y;
  const u64 nodes = t.node_count;
  if (ep_yes) p.hash_key ^= Passage_Key(ep_x, ep_y);
  p.hash_key ^= zobrist_side;
  p.taking_passage_yes = p.taking_passage_x = p.taking_passage_y = 0;
  p.colour_move ^= 1;
  // The passed position takes its own slot, so repetition tests below it compare real keys.
  if (ply + 1 < MAX_PLY) t.search_path_keys[ply + 1] = p.hash_key;
  const i32 v = Alpha_Beta<Them, Shared>(t, Window<Us>::Null_Low(alpha, beta), Window<Us>::Null_High(alpha, beta),
                                 u8(depth - 4), u8(ply + 1), last_move_kind, 0, 0, 1);
  t.node_count = nodes;
  p.taking_passage_yes = ep_yes;
  p.taking_passage_x = ep_x;
  p.taking_passage_y = ep_y;
  p.hash_key = key;
  p.colour_move ^= 1;

  const i32 bound = Us == WHITE ? beta : alpha;
  if (Minimax<Us>::Better(bound, v)) return no_value;  // the null move did not reach the bound
  if (depth - ply < 6) return bound;
  // The verification searches this node shallower, on the other edge of the same window.
  const i32 w = Us == WHITE ? Alpha_Beta<Us, Shared>(t, beta - 1, beta, u8(depth - 5), ply, last_move_kind, 0, 0, 1)
                            : Alpha_Beta<Us, Shared>(t, alpha, alpha + 1, u8(depth - 5), ply, last_move_kind, 0, 0, 1);
  return Minimax<Us>::Better(bound, w) ? no_value : bound;
}

template <Color Us, bool Shared>
i32 Alpha_Beta(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag, u8 in_check,
               u8 null_flag) {
  Bitboard& p = t.position;
  using M = Minimax<Us>;
  using W = Window<Us>;
  constexpr Color Them = Side<Us>::them;
  if (Search_Stopped()) return 0;
  if (ply >= depth || ply >= last_full_ply) {
    Poll_Step(t);
    return Quiescence<Us>(t, alpha, beta, ply, pv_flag);
  }
  if (Is_Repetition(t, t.search_path_keys[ply], ply)) {
    if (pv_flag) Best_Line_From_Current(t, 0, ply);
    return 0;
  }
  const u64 key = p.hash_key;
  if (!pv_flag) {
    const int remaining = depth - ply;
    i32 stored_score;
    if (Table_Cuts<Us, Shared>(key, remaining, alpha, beta, stored_score)) return stored_score;
    if (remaining < 5 && !null_flag && !in_check) {
      const i32 m = futility_margin[remaining];
      const i32 b = i32(p.value_white_material) - i32(p.value_black_material);
      if constexpr (Us == WHITE) {
        if (b - m >= beta) {
          const i32 s = b + Evaluate(p, t.pawn_cache);
          if (s >= beta + m) return s;
        }
      } else {
        if (b + m <= alpha) {
          const i32 s = b + Evaluate(p, t.pawn_cache);
          if (s <= alpha - m) return s;
        }
      }
    }
  }
  const i32 null_result = Null_Move<Us, Shared>(t, alpha, beta, depth, ply, last_move_kind, pv_flag, in_check, null_flag, key);
  if (null_result != no_value) return null_result;

  // Cut-offs often come from the first move. When it is known without the quiet moves (the
  // stored move is a capture or a quiet move the generator would list, or nothing is stored
  // and the best capture leads), it is searched before they are generated.
  MoveList list;
  Generate_Captures<Us>(list, p);
  Sort_Captures(list);
  const Move stored = Stored_Move<Shared>(key);
  const int first_at = First_Before_Quiets<Us>(list, p, stored);
  bool quiets_pending = first_at >= 0;
  MoveList full;
  if (checking_build || !quiets_pending) {
    MoveList& target = quiets_pending ? full : list;
    if (quiets_pending) full = list;
    Complete_List<Us>(target, t, ply, stored);
    TAVRIK_VERIFY(!quiets_pending || full.move[0] == list.move[first_at]);
    // A stored move, perhaps written for another position by another thread, is searched only
    // as a move generated here.
    TAVRIK_VERIFY(!quiets_pending || Listed(full, list.move[first_at]));
  }

  i32& own_bound = Us == WHITE ? alpha : beta;
  i32 best = M::worst;
  bool improved = false, legal = false;
  u8 best_index = 0, improve_index = 0;
  PV_line own_line;
  own_line.length = 0;
  own_line.score_move = 0;
  UndoRecord undo;
  // Most moves cannot expose the king: only those are tested for legality.
  const u64 uncovering = in_check ? ~u64(0) : Uncovering_Squares<Us>(p);
  // And only those that may give check are tested for the extension.
  const Check_Squares checking = Squares_That_May_Check<Them>(p);
  const int own_from = Helper_Order_From<Shared>(t, pv_flag, list, depth - ply);
  for (int i = 0;; ++i) {
    if (i == 1 && quiets_pending) {
      Complete_List<Us>(list, t, ply, stored);
      quiets_pending = false;
      TAVRIK_VERIFY(Same_List(list, full));
    }
    if (i >= list.count && !quiets_pending) break;
    // The first move's place in the list once the list is complete is 0. A helper takes the
    // later moves from own_from in its own order.
    const bool own_order = own_from && i >= own_from;
    const u8 at = own_order                           ? u8(Sibling_Slot(t.order, i, list.count, own_from))
                  : quiets_pending                    ? u8(first_at)
                                                      : u8(i);
    Make_Move<Us>(p, list.move, at, undo);
    const Move m = list.move[at];
    if (May_Expose_King(m, uncovering) && King_Attacked<Us>(p)) {
      Unmake_Move<Us>(p, list.move, at, undo);
      continue;
    }
    TAVRIK_VERIFY(!King_Attacked<Us>(p));
    ++t.node_count;
    if (pv_flag) Line_Set(t, list, at, ply);
    u8 child_depth = depth, child_check = 0;
    if (May_Give_Check(m, checking)) Check_Extension<Them>(p, depth, child_depth, child_check);
    TAVRIK_VERIFY(child_check == (King_Attacked<Them>(p) != 0));
    // Only a full-width child reads its key (the table, repetitions); one at the horizon goes
    // to the quiescence search, which reads neither.
    if (ply + 1 < child_depth) {
      p.hash_key = Key_After_Move<Us>(key, m, p, undo);
      t.search_path_keys[ply + 1] = p.hash_key;
      if (ply + 1 < depth) __builtin_prefetch(&Hash_Entry(p.hash_key));  // the child probes it
    }
    const u8 kind = u8(Move_Kind(m)), child_ply = u8(ply + 1);

    i32 v;
    if (pv_flag) {
      if (i == 0) {
        v = Alpha_Beta<Them, Shared>(t, alpha, beta, child_depth, child_ply, kind, 1, child_check, null_flag);
      } else {
        v = Alpha_Beta<Them, Shared>(t, W::Null_Low(alpha, beta), W::Null_High(alpha, beta), child_depth, child_ply, kind, 0,
                             child_check, null_flag);
        if (M::Better(v, own_bound))
          v = Alpha_Beta<Them, Shared>(t, alpha, beta, child_depth, child_ply, kind, 1, child_check, null_flag);
      }
    } else {
      bool searched = false;
      if (i >= First_Reduced(list) && !child_check && !in_check && child_depth - ply >= 3) {
        v = Alpha_Beta<Them, Shared>(t, W::Null_Low(alpha, beta), W::Null_High(alpha, beta), u8(child_depth - 1), child_ply,
                             kind, 0, child_check, null_flag);
        searched = !M::Better(v, own_bound);
      }
      if (!searched)
        v = Alpha_Beta<Them, Shared>(t, W::Null_Low(alpha, beta), W::Null_High(alpha, beta), child_depth, child_ply, kind, 0,
                             child_check, null_flag);
    }
    Unmake_Move<Us>(p, list.move, at, undo);
    p.hash_key = key;
    // A child cut short by a stop scored nothing: with threads, where a stop ends the helpers
    // in mid-search at every move, storing what the node made of it would leave the next
    // search bounds of 0 at full depth along every helper's path.
    if constexpr (Shared)
      if (Search_Stopped()) return 0;

    if (M::Better(v, best)) {
      if (M::Better(v, own_bound)) {
        const i32 other_bound = Us == WHITE ? beta : alpha;
        if (!M::Better(other_bound, v)) {
          if (kind != capture) Killer_Update(t, list, at, ply);
          Hash_Store<Shared>(list, at, key, v, flag_cut, ply, depth);
          return v;
        }
        own_bound = v;
        improve_index = own_order ? at : u8(i);
        improved = true;
        if (pv_flag) Best_Line_Save(t, own_line);
      }
      best = v;
      best_index = own_order ? at : u8(i);
    }
    legal = true;
  }

  if (legal) {
    if (improved) {
      if (pv_flag) Best_Line_Restore(t, own_line);
      Hash_Store<Shared>(list, improve_index, key, own_bound, flag_exact, ply, depth);
      return best;
    }
    Hash_Store<Shared>(list, best_index, key, best, flag_all, ply, depth);
    return best;
  }
  const i32 score = King_Attacked<Us>(p) ? -M::Mate_Taken(ply) : 0;
  if (pv_flag) Best_Line_From_Current(t, score, ply);
  return score;
}

template i32 Alpha_Beta<WHITE, false>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8);
template i32 Alpha_Beta<BLACK, false>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8);
template i32 Alpha_Beta<WHITE, true>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8);
template i32 Alpha_Beta<BLACK, true>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8);
template i32 Null_Move<WHITE, false>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8, u64);
template i32 Null_Move<BLACK, false>(Search_Thread&, i32, i32, u8, u8, u8, u8, u8, u8, u64);

// The full-width search below the root, one routine per side to move.
#pragma once
#include "search/thread.h"

// Shared: the table is shared with other search threads (the sealed form of its entries).
template <Color Us, bool Shared = false>
i32 Alpha_Beta(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag, u8 in_check,
               u8 null_flag);

// beta (white) or alpha (black) when passing the move proves a cut-off, otherwise no_value.
template <Color Us, bool Shared = false>
i32 Null_Move(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag, u8 in_check,
              u8 null_flag, u64 key);

inline i32 Alpha_Beta_White(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag,
                            u8 in_check, u8 null_flag) {
  return Alpha_Beta<WHITE>(t, alpha, beta, depth, ply, last_move_kind, pv_flag, in_check, null_flag);
}
inline i32 Alpha_Beta_Black(Search_Thread& t, i32 alpha, i32 beta, u8 depth, u8 ply, u8 last_move_kind, u8 pv_flag,
                            u8 in_check, u8 null_flag) {
  return Alpha_Beta<BLACK>(t, alpha, beta, depth, ply, last_move_kind, pv_flag, in_check, null_flag);
}

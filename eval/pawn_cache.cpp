/*
 * Defines one global table of 4096 pawn entries, zero-filled at start.
 */
#include "eval/pawn_cache.h"

namespace eval_detail {

Pawn_Entry pawn_cache[1 << pawn_cache_bits];

}  // namespace eval_detail

// Pawn-structure cache: the terms that depend on the two pawn sets alone, looked up by both
// sets in full so that a hit is always the same structure. Pawn structures repeat across most
// of the tree, so the cache almost always hits.
#pragma once
#include <array>
#include <cstring>

#include "board/side.h"
#include "board/tables.h"
#include "board/verify.h"
#include "eval/eval_side.h"
#include "eval/tables.h"

namespace eval_detail {

constexpr i32 free_file = 10;
constexpr i32 doubled_file = 10;

// The placement table a side's pawns use; which one follows its king and the phase.
enum Placement_Choice : u8 { endgame_placement, kingside_placement, queenside_placement, centre_placement };
constexpr int placement_choices = 4;

inline constexpr const eval_tables::Pair<eval_tables::Small>* placement_tables[placement_choices] = {
    &pawn_endgame_table, &pawn_kingside_king_table, &pawn_queenside_king_table, &pawn_centre_king_table};

struct Pawn_Entry {
  u64 white_pawns;
  u64 black_pawns;
  i16 structure;  // free files, passed pawns and doubled files, White minus Black
  i16 placement[2][placement_choices];  // [colour][choice], each positive for its colour
};

// A square's four placement values in 16-bit lanes, lane c for choice c: one addition per pawn
// sums all four tables. The values are small and never negative, so no lane carries into the
// next.
template <Color Us>
constexpr std::array<u64, 64> Packed_Placement() {
  std::array<u64, 64> t{};
  for (int s = 0; s < 64; ++s)
    for (int c = 0; c < placement_choices; ++c) t[s] |= u64(u16((*placement_tables[c])[Us][s])) << (16 * c);
  return t;
}
constexpr bool Placement_Fits_Lanes() {
  for (int c = 0; c < placement_choices; ++c)
    for (int colour = 0; colour < 2; ++colour)
      for (int s = 0; s < 64; ++s)
        if ((*placement_tables[c])[colour][s] < 0 || (*placement_tables[c])[colour][s] > 100) return false;
  return true;
}
static_assert(Placement_Fits_Lanes(), "eight pawns of these values fit a 16-bit lane");
inline constexpr std::array<u64, 64> packed_placement[2] = {Packed_Placement<BLACK>(), Packed_Placement<WHITE>()};

// Free files, passed pawns and doubled files of one colour, positive when good for it; the
// four placement sums go to sums.
template <Color Us>
inline i32 Pawn_Side(u64 own, u64 theirs, i16* sums) {
  const auto& ahead = Eval_Side<Us>::ahead;
  i32 t = 0;
  u64 placement = 0;
  u8 pawns_on_file[8] = {};
  for (u64 set = own; set; set &= set - 1) {
    const int p = Lowest_Bit(set);
    const int file = File_Of(p);
    placement += packed_placement[Us][p];
    ++pawns_on_file[file];
    if (ahead[p] & theirs) continue;
    // A file off the board is free for the passed test but earns nothing.
    t += free_file;
    bool passed = true;
    if (file != 7) {
      if (ahead[p + 1] & theirs) passed = false;
      else t += free_file;
    }
    if (file != 0) {
      if (ahead[p - 1] & theirs) passed = false;
      else t += free_file;
    }
    if (passed) t += passed_pawn_table[Us][p];
  }
  for (int file = 0; file < 8; ++file)
    if (pawns_on_file[file] >= 2) t -= doubled_file;
  static_assert(sizeof placement == placement_choices * sizeof *sums);
  std::memcpy(sums, &placement, sizeof placement);  // lane c lands in sums[c]: both targets are little-endian
  return t;
}

// The entry for two pawn sets, computed afresh.
inline Pawn_Entry Pawn_Terms(u64 white_pawns, u64 black_pawns) {
  Pawn_Entry e;
  e.white_pawns = white_pawns;
  e.black_pawns = black_pawns;
  e.structure = i16(Pawn_Side<WHITE>(white_pawns, black_pawns, e.placement[WHITE]) -
                    Pawn_Side<BLACK>(black_pawns, white_pawns, e.placement[BLACK]));
  return e;
}

inline bool operator==(const Pawn_Entry& a, const Pawn_Entry& b) {
  if (a.white_pawns != b.white_pawns || a.black_pawns != b.black_pawns || a.structure != b.structure) return false;
  for (int colour = 0; colour < 2; ++colour)
    for (int c = 0; c < placement_choices; ++c)
      if (a.placement[colour][c] != b.placement[colour][c]) return false;
  return true;
}

constexpr int pawn_cache_bits = 12;
// One per search thread. Zero-filled entries are right as they stand: no pawns, no terms.
struct Pawn_Cache {
  Pawn_Entry entry[1 << pawn_cache_bits];
};

// Pawns stand on ranks 2 to 7. Where 64-bit products are one instruction two of them mix both
// sets; elsewhere four 32-bit products keep the index cheap. The entry holds both sets in full,
// so the index decides only which structures share a slot, never a score.
inline u32 Pawn_Index(u64 white_pawns, u64 black_pawns) {
#if defined(TAVRIK_NATIVE_64)
  return u32(((white_pawns ^ black_pawns * 0x9E3779B97F4A7C15ULL) * 0xC2B2AE3D27D4EB4FULL) >> (64 - pawn_cache_bits));
#else
  const u32 h = u32(white_pawns) * 0x9E3779B1u ^ u32(white_pawns >> 32) * 0x85EBCA77u ^
                u32(black_pawns) * 0xC2B2AE3Du ^ u32(black_pawns >> 32) * 0x27D4EB2Fu;
  return h >> (32 - pawn_cache_bits);
#endif
}

// A miss, out of line: the evaluation that hits stays small.
[[gnu::noinline]] inline void Fill_Pawn_Entry(Pawn_Entry& e, u64 white_pawns, u64 black_pawns) {
  e = Pawn_Terms(white_pawns, black_pawns);
}

inline const Pawn_Entry& Probe_Pawns(Pawn_Cache& cache, u64 white_pawns, u64 black_pawns) {
  Pawn_Entry& e = cache.entry[Pawn_Index(white_pawns, black_pawns)];
  if (e.white_pawns != white_pawns || e.black_pawns != black_pawns) Fill_Pawn_Entry(e, white_pawns, black_pawns);
  TAVRIK_VERIFY(e == Pawn_Terms(white_pawns, black_pawns));
  return e;
}

}  // namespace eval_detail

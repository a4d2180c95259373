// Constant square tables, built at compile time from their rules, and the bit scans.
#pragma once
#include <array>

#include "board/types.h"

// Processors whose 64-bit scans and counts are single instructions (or, on the web, compiled to
// them); the 32-bit ones take the two halves in turn.
#if defined(__x86_64__) || defined(__aarch64__) || defined(__wasm__)
#define TAVRIK_NATIVE_64 1
#endif
// Only x86 has processors without the population count instruction, so only x86 asks.
#if defined(__x86_64__) || defined(__i386__)
#define TAVRIK_X86 1
#include <cpuid.h>
#endif

namespace tables_detail {

using Table = std::array<u64, 64>;

constexpr bool On_Board(int r, int f) { return r >= 0 && r < 8 && f >= 0 && f < 8; }

constexpr Table Make_Ray(int dr, int df) {
  Table t{};
  for (int s = 0; s < 64; ++s)
    for (int r = Rank_Of(s) + dr, f = File_Of(s) + df; On_Board(r, f); r += dr, f += df)
      t[s] |= u64(1) << (8 * r + f);
  return t;
}

template <int N>
constexpr Table Make_Steps(const int (&steps)[N][2]) {
  Table t{};
  for (int s = 0; s < 64; ++s)
    for (const auto& d : steps)
      if (On_Board(Rank_Of(s) + d[0], File_Of(s) + d[1]))
        t[s] |= u64(1) << (8 * (Rank_Of(s) + d[0]) + File_Of(s) + d[1]);
  return t;
}

constexpr int knight_steps[8][2] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
constexpr int king_steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Pawn capture targets exist for squares a1..h7; the first rank holds none.
constexpr std::array<u64, 56> Make_Pawn_Attacks(int dr) {
  std::array<u64, 56> t{};
  for (int s = 8; s < 56; ++s)
    for (int df : {-1, 1})
      if (On_Board(Rank_Of(s) + dr, File_Of(s) + df))
        t[s] |= u64(1) << (8 * (Rank_Of(s) + dr) + File_Of(s) + df);
  return t;
}

constexpr Table Make_Square_Bit() {
  Table t{};
  for (int s = 0; s < 64; ++s) t[s] = u64(1) << s;
  return t;
}

}  // namespace tables_detail

inline constexpr tables_detail::Table square_bit = tables_detail::Make_Square_Bit();
inline constexpr u64 file_a = 0x0101010101010101ULL, file_h = file_a << 7;
constexpr u64 Rank_Squares(int rank) { return u64(0xFF) << (8 * rank); }
inline constexpr tables_detail::Table ray_north = tables_detail::Make_Ray(1, 0);
inline constexpr tables_detail::Table ray_south = tables_detail::Make_Ray(-1, 0);
inline constexpr tables_detail::Table ray_east = tables_detail::Make_Ray(0, 1);
inline constexpr tables_detail::Table ray_west = tables_detail::Make_Ray(0, -1);
inline constexpr tables_detail::Table ray_north_east = tables_detail::Make_Ray(1, 1);
inline constexpr tables_detail::Table ray_north_west = tables_detail::Make_Ray(1, -1);
inline constexpr tables_detail::Table ray_south_east = tables_detail::Make_Ray(-1, 1);
inline constexpr tables_detail::Table ray_south_west = tables_detail::Make_Ray(-1, -1);
inline constexpr tables_detail::Table knight_attacks = tables_detail::Make_Steps(tables_detail::knight_steps);
inline constexpr tables_detail::Table king_attacks = tables_detail::Make_Steps(tables_detail::king_steps);
// All four rays of each kind together: where a rook or a bishop standing anywhere could see s.
inline constexpr tables_detail::Table rook_lines = [] {
  tables_detail::Table t{};
  for (int s = 0; s < 64; ++s) t[s] = ray_north[s] | ray_west[s] | ray_south[s] | ray_east[s];
  return t;
}();
inline constexpr tables_detail::Table bishop_lines = [] {
  tables_detail::Table t{};
  for (int s = 0; s < 64; ++s) t[s] = ray_north_east[s] | ray_north_west[s] | ray_south_west[s] | ray_south_east[s];
  return t;
}();
inline constexpr std::array<u64, 56> white_pawn_attacks = tables_detail::Make_Pawn_Attacks(1);
inline constexpr std::array<u64, 56> black_pawn_attacks = tables_detail::Make_Pawn_Attacks(-1);

inline constexpr u16 piece_value[7] = {0, 100, 400, 400, 600, 1200, 0};

// Both scans are defined for non-empty sets only. A 32-bit processor has no 64-bit scan or
// count: there the 64-bit forms become library calls, so the two halves are taken in turn.
inline int Lowest_Bit_Halves(u64 set) {
  const u32 low = u32(set);
  return low ? __builtin_ctz(low) : 32 + __builtin_ctz(u32(set >> 32));
}
inline int Highest_Bit_Halves(u64 set) {
  const u32 high = u32(set >> 32);
  return high ? 63 ^ __builtin_clz(high) : 31 ^ __builtin_clz(u32(set));
}
// Without the processor's population count instruction the library falls back to a call;
// the arithmetic form is faster on the hot path.
inline int Pop_Count_32(u32 set) {
  set -= (set >> 1) & 0x55555555u;
  set = (set & 0x33333333u) + ((set >> 2) & 0x33333333u);
  set = (set + (set >> 4)) & 0x0F0F0F0Fu;
  return int((set * 0x01010101u) >> 24);
}
inline int Pop_Count_64(u64 set) {
  set -= (set >> 1) & 0x5555555555555555ULL;
  set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return int((set * 0x0101010101010101ULL) >> 56);
}

#if defined(TAVRIK_NATIVE_64)
inline int Lowest_Bit(u64 set) { return __builtin_ctzll(set); }
inline int Highest_Bit(u64 set) { return 63 ^ __builtin_clzll(set); }
#else
inline int Lowest_Bit(u64 set) { return Lowest_Bit_Halves(set); }
inline int Highest_Bit(u64 set) { return Highest_Bit_Halves(set); }
#endif

// Not every x86 processor has the population count instruction, so the programs ask the
// processor once at start-up and take the instruction where it exists. Elsewhere the
// compiler's own count is the instruction, or on 32-bit ARM a call, slower than the halves.
#if defined(TAVRIK_X86)
inline bool Processor_Counts_Bits() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_POPCNT);
}
#else
constexpr bool Processor_Counts_Bits() {
#if defined(TAVRIK_NATIVE_64)
  return true;
#else
  return false;
#endif
}
#endif
inline const bool processor_counts_bits = Processor_Counts_Bits();

inline int Pop_Count_Instruction(u64 set) {
#if defined(__x86_64__)
  u64 n;
  asm("popcntq %1, %0" : "=r"(n) : "rm"(set));
  return int(n);
#elif defined(__i386__)
  u32 low, high;
  asm("popcntl %1, %0" : "=r"(low) : "rm"(u32(set)));
  asm("popcntl %1, %0" : "=r"(high) : "rm"(u32(set >> 32)));
  return int(low + high);
#else
  return __builtin_popcountll(set);
#endif
}

inline int Pop_Count(u64 set) {
#if defined(__POPCNT__) || (defined(TAVRIK_NATIVE_64) && !defined(TAVRIK_X86))
  return __builtin_popcountll(set);
#else
  if (processor_counts_bits) return Pop_Count_Instruction(set);
#if defined(TAVRIK_NATIVE_64)
  return Pop_Count_64(set);
#else
  return Pop_Count_32(u32(set)) + Pop_Count_32(u32(set >> 32));
#endif
#endif
}

// Directions in the fixed order the generators and attack tests walk them. A ray whose
// squares grow away from its origin finds its nearest blocker with the lowest bit.
enum Direction : u8 { NORTH, WEST, SOUTH, EAST, NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST };

constexpr const tables_detail::Table& Ray(Direction d) {
  switch (d) {
    case NORTH: return ray_north;
    case WEST: return ray_west;
    case SOUTH: return ray_south;
    case EAST: return ray_east;
    case NORTH_EAST: return ray_north_east;
    case NORTH_WEST: return ray_north_west;
    case SOUTH_WEST: return ray_south_west;
    default: return ray_south_east;
  }
}

constexpr bool Grows(Direction d) { return d == NORTH || d == EAST || d == NORTH_EAST || d == NORTH_WEST; }

// Nearest occupied square on a non-empty blocker set of a ray in direction d.
template <Direction D>
inline int Nearest(u64 blockers) {
  if constexpr (Grows(D)) return Lowest_Bit(blockers);
  else return Highest_Bit(blockers);
}

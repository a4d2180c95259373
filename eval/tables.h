// Evaluation tables, indexed [colour][square] with BLACK = 0 and WHITE = 1. Black's table is
// White's mirrored across the middle rank, black[s] = white[s ^ 56], for every table except the
// bishop one. Tables that follow a rule are built from it at compile time; the piece tables are
// written as a board is read, rank 8 on top.
#pragma once
#include <array>
#include <cstdint>
#include "board/types.h"

namespace eval_tables {

template <class T>
using Table = std::array<T, 64>;
template <class T>
using Pair = std::array<Table<T>, 2>;
using Small = std::int8_t;
using Wide = std::int16_t;  // the passed pawn bonus

// White's table from a rule on (rank, file), both counted from 0.
template <class T, class Rule>
constexpr Table<T> From_Rule(Rule rule) {
  Table<T> t{};
  for (int s = 0; s < 64; ++s) t[s] = T(rule(Rank_Of(s), File_Of(s)));
  return t;
}

// Flips ranks: turns a table written rank 8 first into square order, and White's table into
// Black's.
template <class T>
constexpr Table<T> Mirror(const Table<T>& t) {
  Table<T> m{};
  for (int s = 0; s < 64; ++s) m[s] = t[s ^ 56];
  return m;
}

template <class T>
constexpr Pair<T> With_Mirror(const Table<T>& white) {
  Pair<T> p{};
  p[WHITE] = white;
  p[BLACK] = Mirror(white);
  return p;
}

constexpr bool Queen_Wing(int file) { return file <= 2; }                  // a to c
constexpr bool Centre_Files(int file) { return file == 3 || file == 4; }  // d and e
constexpr bool King_Wing(int file) { return file >= 5; }                  // f to h
constexpr bool Middle_Files(int file) { return file >= 3 && file <= 5; }  // d to f
constexpr int Min(int a, int b) { return a < b ? a : b; }

constexpr int King_Endgame(int r, int f) { return Min(Min(f, 7 - f), Min(r, 7 - r)); }

constexpr int King_Middlegame(int r, int f) {
  if (r == 0) return Middle_Files(f) ? 0 : 30;
  if (r == 1) return Middle_Files(f) ? -10 : -15;
  return -20;
}

constexpr int pawn_endgame_by_rank[8] = {0, 0, 10, 15, 20, 25, 50, 0};
constexpr int passed_pawn_by_rank[8] = {0, 0, 20, 30, 40, 50, 100, 0};

constexpr int Pawn_Centre_King(int r, int f) {
  if (!Centre_Files(f)) return 0;
  return r == 2 ? 15 : r == 3 ? 16 : 0;
}

// With the king on one wing the centre pawns and the pawns of the other wing may advance.
constexpr int Pawn_Wing_King(int r, int f, bool king_on_queen_wing) {
  if (r < 2 || r > 6) return 0;
  const int rank = r + 1;
  if (Centre_Files(f)) return 12 + rank;
  const bool storm_wing = king_on_queen_wing ? King_Wing(f) : Queen_Wing(f);
  return storm_wing ? rank - 2 : 0;
}

// clang-format off
constexpr Table<Small> white_bishop_rows = {
  11,  0,  0,  0,  0,  0,  0, 11,
   0, 13, 11, 11, 11, 11, 13, 10,
   0, 11, 12, 12, 12, 12, 11, 10,
   0, 12, 13, 14, 14, 13, 12, 10,
   0, 12, 13, 14, 14, 13, 12,  0,
   0, 11, 12, 12, 12, 12, 11,  0,
   0, 13, 11, 11, 11, 11, 13,  0,
  11,  0,  0,  0,  0,  0,  0, 11,
};

// Not White's mirror: White's has 10 on h5, h6 and h7, Black's has 0 on h4, h3 and h2 (and on
// the whole h-file between the corners). Black's is symmetric in ranks and files.
constexpr Table<Small> black_bishop_rows = {
  11,  0,  0,  0,  0,  0,  0, 11,
   0, 13, 11, 11, 11, 11, 13,  0,
   0, 11, 12, 12, 12, 12, 11,  0,
   0, 12, 13, 14, 14, 13, 12,  0,
   0, 12, 13, 14, 14, 13, 12,  0,
   0, 11, 12, 12, 12, 12, 11,  0,
   0, 13, 11, 11, 11, 11, 13,  0,
  11,  0,  0,  0,  0,  0,  0, 11,
};

constexpr Table<Small> white_knight_rows = {
  11, 11, 11, 11, 11, 11, 11, 11,
  11, 12, 12, 12, 12, 12, 12, 11,
  11, 12, 13, 13, 13, 13, 12, 11,
  11, 12, 13, 14, 14, 13, 12, 11,
   0, 11, 12, 13, 13, 12, 11,  0,
   0, 11, 12, 12, 12, 12, 11,  0,
   0, 11, 11, 11, 11, 11, 11,  0,
   0,  0,  0,  0,  0,  0,  0,  0,
};
// clang-format on

constexpr Pair<Small> Bishop_Pair() {
  Pair<Small> p{};
  p[WHITE] = Mirror(white_bishop_rows);
  p[BLACK] = Mirror(black_bishop_rows);
  return p;
}

// True when Black's bishop table is White's mirror everywhere but on h2, h3 and h4.
constexpr bool Bishop_Asymmetry_Only_On_H2_To_H4(const Pair<Small>& b) {
  for (int s = 0; s < 64; ++s) {
    const bool mirrored = b[BLACK][s] == b[WHITE][s ^ 56];
    const bool expected_gap = s == H2 || s == H3 || s == H4;
    if (mirrored == expected_gap) return false;
  }
  return true;
}

inline constexpr Pair<Small> king_endgame_table = With_Mirror(From_Rule<Small>(King_Endgame));
inline constexpr Pair<Small> king_middlegame_table = With_Mirror(From_Rule<Small>(King_Middlegame));
inline constexpr Pair<Small> pawn_endgame_table =
    With_Mirror(From_Rule<Small>([](int r, int) { return pawn_endgame_by_rank[r]; }));
inline constexpr Pair<Small> pawn_centre_king_table = With_Mirror(From_Rule<Small>(Pawn_Centre_King));
inline constexpr Pair<Small> pawn_queenside_king_table =
    With_Mirror(From_Rule<Small>([](int r, int f) { return Pawn_Wing_King(r, f, true); }));
inline constexpr Pair<Small> pawn_kingside_king_table =
    With_Mirror(From_Rule<Small>([](int r, int f) { return Pawn_Wing_King(r, f, false); }));
inline constexpr Pair<Wide> passed_pawn_table =
    With_Mirror(From_Rule<Wide>([](int r, int) { return passed_pawn_by_rank[r]; }));
inline constexpr Pair<Small> bishop_table = Bishop_Pair();
inline constexpr Pair<Small> knight_table = With_Mirror(Mirror(white_knight_rows));

// The one table whose colours are not mirrors; keep it so.
static_assert(Bishop_Asymmetry_Only_On_H2_To_H4(bishop_table));

}  // namespace eval_tables

using eval_tables::bishop_table;
using eval_tables::king_endgame_table;
using eval_tables::king_middlegame_table;
using eval_tables::knight_table;
using eval_tables::passed_pawn_table;
using eval_tables::pawn_centre_king_table;
using eval_tables::pawn_endgame_table;
using eval_tables::pawn_kingside_king_table;
using eval_tables::pawn_queenside_king_table;

// Evaluation tables of the king and the pawns, indexed [colour][square] with BLACK = 0 and
// WHITE = 1; the bishop and knight tables are in board/placement.h. Black's table is White's
// mirrored across the middle rank, black[s] = white[s ^ 56]. They are built from their rules at
// compile time.
#pragma once
#include <array>
#include <cstdint>
#include "board/placement.h"
#include "board/types.h"

namespace eval_tables {

using placement::Mirror;
using placement::Pair;
using placement::Small;
using placement::Table;
using placement::With_Mirror;
using Wide = std::int16_t;  // the passed pawn bonus

// White's table from a rule on (rank, file), both counted from 0.
template <class T, class Rule>
constexpr Table<T> From_Rule(Rule rule) {
  Table<T> t{};
  for (int s = 0; s < 64; ++s) t[s] = T(rule(Rank_Of(s), File_Of(s)));
  return t;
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

}  // namespace eval_tables

using eval_tables::king_endgame_table;
using eval_tables::king_middlegame_table;
using eval_tables::passed_pawn_table;
using eval_tables::pawn_centre_king_table;
using eval_tables::pawn_endgame_table;
using eval_tables::pawn_kingside_king_table;
using eval_tables::pawn_queenside_king_table;

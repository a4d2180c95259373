// Bishop and knight placement values. They live beside the position record because make and
// unmake keep a running sum of them in it; the evaluation reads that sum. Tables are indexed
// [colour][square] with BLACK = 0 and WHITE = 1 and written as a board is read, rank 8 on top.
#pragma once
#include <array>
#include <cstdint>

#include "board/types.h"

namespace placement {

template <class T>
using Table = std::array<T, 64>;
template <class T>
using Pair = std::array<Table<T>, 2>;
using Small = std::int8_t;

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

inline constexpr Pair<Small> bishop_table = Bishop_Pair();
inline constexpr Pair<Small> knight_table = With_Mirror(Mirror(white_knight_rows));

// The one table whose colours are not mirrors; keep it so.
static_assert(Bishop_Asymmetry_Only_On_H2_To_H4(bishop_table));

// Per colour and piece code, signed as the sum counts it (White minus Black): zero for every
// piece but bishops and knights, so make and unmake update the sum without a test on the piece.
using Signed_Table = std::array<std::array<Table<Small>, 7>, 2>;
constexpr Signed_Table Signed_Minor_Values() {
  Signed_Table t{};
  for (int s = 0; s < 64; ++s) {
    t[WHITE][BISHOP][s] = bishop_table[WHITE][s];
    t[WHITE][KNIGHT][s] = knight_table[WHITE][s];
    t[BLACK][BISHOP][s] = Small(-bishop_table[BLACK][s]);
    t[BLACK][KNIGHT][s] = Small(-knight_table[BLACK][s]);
  }
  return t;
}
inline constexpr Signed_Table minor_value = Signed_Minor_Values();

}  // namespace placement

using placement::bishop_table;
using placement::knight_table;

// What a king's square alone decides, per colour and square, built at compile time from the
// rules: the middle-game table value less every shelter pawn it can miss, where its shelter
// pawns stand, which corner rooks it shuts in, and which table its pawns use in the middle game.
#pragma once
#include <array>

#include "board/tables.h"
#include "eval/eval_side.h"
#include "eval/pawn_cache.h"
#include "eval/tables.h"

namespace eval_detail {

constexpr i32 missing_shelter_pawn = 20;
constexpr i32 shut_in_rook = 50;

// The pawns push on the wing away from their king; seen_king is the king square as White sees it.
constexpr Placement_Choice Pawn_Placement(int seen_king, bool endgame) {
  if (endgame) return endgame_placement;
  if (seen_king == G1 || seen_king == H1) return kingside_placement;
  if (seen_king <= C1) return queenside_placement;
  return centre_placement;
}

struct King_Square {
  u64 shut_in_rooks;     // a rook of ours on one of these is shut in
  i16 middlegame;        // table value, every shelter square counted as missing
  u8 shelter_shift;      // own pawns >> shift, masked with shelter_squares: the pawns that shelter
  u8 shelter_squares;
  Placement_Choice pawns;
};

// Shelter squares off the board stay counted as missing; cut ones do not count at all.
template <Color Us>
constexpr std::array<King_Square, 64> King_Squares() {
  using S = Eval_Side<Us>;
  constexpr int f = S::flip;
  std::array<King_Square, 64> t{};
  for (int k = 0; k < 64; ++k) {
    King_Square& q = t[k];
    const int seen = k ^ f;
    if (seen == F1 || seen == G1) q.shut_in_rooks = square_bit[G1 ^ f] | square_bit[H1 ^ f];
    if (seen == B1 || seen == C1 || seen == D1) q.shut_in_rooks = square_bit[A1 ^ f] | square_bit[B1 ^ f];
    int counted = 0, lowest = 64;
    int on_board[3] = {}, n = 0;
    for (int offset : {S::shelter_7, S::shelter_8, S::shelter_9}) {
      if ((offset == S::shelter_7 && k == S::no_shelter_7_from) || (offset == S::shelter_9 && k == S::no_shelter_9_from))
        continue;
      ++counted;
      const int s = k + offset;
      if (s < 0 || s > 63) continue;
      on_board[n++] = s;
      lowest = s < lowest ? s : lowest;
    }
    q.shelter_shift = u8(n ? lowest : 0);
    for (int i = 0; i < n; ++i) q.shelter_squares = u8(q.shelter_squares | 1 << (on_board[i] - q.shelter_shift));
    q.middlegame = i16(king_middlegame_table[Us][k] - missing_shelter_pawn * counted);
    q.pawns = Pawn_Placement(seen, false);
  }
  return t;
}

inline constexpr std::array<King_Square, 64> king_squares[2] = {King_Squares<BLACK>(), King_Squares<WHITE>()};

// Shelter value by the three-bit layout of the pawns found: each pawn takes back its gap.
inline constexpr std::array<i16, 8> shelter_pawns = [] {
  std::array<i16, 8> t{};
  for (int bits = 0; bits < 8; ++bits) t[bits] = i16(missing_shelter_pawn * ((bits & 1) + (bits >> 1 & 1) + (bits >> 2)));
  return t;
}();

}  // namespace eval_detail

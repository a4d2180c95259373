// Static evaluation: the positional part of the score, from White's point of view. Material is
// left out; callers add value_white_material - value_black_material. Header-inline because the
// quiescence search repeats it at every node.
#pragma once
#include "board/bitboard.h"
#include "board/side.h"
#include "board/tables.h"
#include "board/verify.h"
#include "eval/eval_side.h"
#include "eval/king_squares.h"
#include "eval/pawn_cache.h"
#include "eval/tables.h"

namespace eval_detail {

// Up to this much opponent material a side's king and pawns play the endgame.
constexpr u16 endgame_material = 1800;

// A king on its last rank has shelter squares off the board: they count as missing pawns.
template <Color Us>
inline i32 Shelter_Gap(const Bitboard& position, int s) {
  if (unsigned(s) > 63u) return missing_shelter_pawn;
  return Names<Us>(position)[s] == PAWN ? 0 : missing_shelter_pawn;
}

// Middle-game king: placement, a rook shut in on its own back rank, missing shelter pawns.
template <Color Us>
inline i32 King_Middlegame_By_Squares(const Bitboard& position, int k) {
  using S = Eval_Side<Us>;
  constexpr int f = S::flip;
  const int seen = k ^ f;
  const u64 rooks = Piece_Sets<Us>(position)[ROOK];
  i32 t = king_middlegame_table[Us][k];
  if ((rooks & (square_bit[G1 ^ f] | square_bit[H1 ^ f])) && (seen == F1 || seen == G1)) t -= shut_in_rook;
  if ((rooks & (square_bit[A1 ^ f] | square_bit[B1 ^ f])) && (seen == B1 || seen == C1 || seen == D1))
    t -= shut_in_rook;
  t -= Shelter_Gap<Us>(position, k + S::shelter_8);
  if (k != S::no_shelter_7_from) t -= Shelter_Gap<Us>(position, k + S::shelter_7);
  if (k != S::no_shelter_9_from) t -= Shelter_Gap<Us>(position, k + S::shelter_9);
  return t;
}

// The same from the king's square table and the pawn set.
template <Color Us>
inline i32 King_Middlegame(const Bitboard& position, int k) {
  const King_Square& q = king_squares[Us][k];
  const u64* own = Piece_Sets<Us>(position);
  i32 t = q.middlegame + shelter_pawns[(own[PAWN] >> q.shelter_shift) & q.shelter_squares];
  if (own[ROOK] & q.shut_in_rooks) t -= shut_in_rook;
  TAVRIK_VERIFY(t == King_Middlegame_By_Squares<Us>(position, k));
  return t;
}

// Squares a rook reaches along its file, the first piece each way included unless it is ours.
template <Color Us>
inline i32 Rook_Mobility_Counted(const Bitboard& position, int r) {
  u64 up = ray_north[r];
  u64 down = ray_south[r];
  if (const u64 b = up & position.all_piece) up ^= ray_north[Lowest_Bit(b)];
  if (const u64 b = down & position.all_piece) down ^= ray_south[Highest_Bit(b)];
  return Pop_Count((up | down) & ~Colour_Set<Us>(position));
}

// The same from the ranks of the two blockers: no population count, which is slow on i386.
template <Color Us>
inline i32 Rook_Mobility(const Bitboard& position, int r) {
  const u8* own = Names<Us>(position);
  const int rank = Rank_Of(r);
  i32 n = 0;
  if (const u64 b = ray_north[r] & position.all_piece) {
    const int s = Lowest_Bit(b);
    n += Rank_Of(s) - rank - (own[s] != 0);
  } else {
    n += 7 - rank;
  }
  if (const u64 b = ray_south[r] & position.all_piece) {
    const int s = Highest_Bit(b);
    n += rank - Rank_Of(s) - (own[s] != 0);
  } else {
    n += rank;
  }
  TAVRIK_VERIFY(n == Rook_Mobility_Counted<Us>(position, r));
  return n;
}

// Every term of one colour but its pawn structure and its minor pieces, positive when good
// for that colour.
template <Color Us>
inline i32 Side_Score(const Bitboard& position, const Pawn_Entry& pawns) {
  const u64* own = Piece_Sets<Us>(position);
  const bool endgame = ::Material<Side<Us>::them>(position) <= endgame_material;
  i32 t = 0;
  // Without a king the pawns play as if it stood on the queen's corner.
  Placement_Choice choice = endgame ? endgame_placement : queenside_placement;
  if (own[KING]) {
    const int k = Lowest_Bit(own[KING]);
    if (endgame) {
      t += king_endgame_table[Us][k];
    } else {
      choice = king_squares[Us][k].pawns;
      t += King_Middlegame<Us>(position, k);
    }
  }
  t += pawns.placement[Us][choice];

  for (u64 set = own[ROOK]; set; set &= set - 1) t += Rook_Mobility<Us>(position, Lowest_Bit(set));
  return t;
}

// minor_placement: the bishop and knight values, White minus Black.
inline i32 Score_With(const Bitboard& position, const Pawn_Entry& pawns, i32 minor_placement) {
  return pawns.structure + minor_placement + Side_Score<WHITE>(position, pawns) - Side_Score<BLACK>(position, pawns);
}

inline u16 Material_Sum(const u64* pieces) {
  int sum = 0;
  for (int piece = PAWN; piece <= QUEEN; ++piece) sum += piece_value[piece] * Pop_Count(pieces[piece]);
  return u16(sum);
}

}  // namespace eval_detail

// The same score with the pawn terms and the placement sum computed afresh, not from the cache
// and the record: what the checking build compares Evaluate with.
inline i32 Evaluate_From_Scratch(const Bitboard& position) {
  return eval_detail::Score_With(position, eval_detail::Pawn_Terms(position.white_piece[PAWN], position.black_piece[PAWN]),
                                 Minor_Placement_Sum(position));
}

// Positional score, White minus Black, material excluded; never depends on the side to move.
// The pawn terms come from the calling thread's own cache.
inline i32 Evaluate(const Bitboard& position, eval_detail::Pawn_Cache& pawns) {
  const i32 s = eval_detail::Score_With(
      position, eval_detail::Probe_Pawns(pawns, position.white_piece[PAWN], position.black_piece[PAWN]),
      position.minor_placement);
  TAVRIK_VERIFY(s == Evaluate_From_Scratch(position));
  return s;
}

// Material sums from scratch, for value_white_material and value_black_material.
inline u16 White_Material(const Bitboard& position) { return eval_detail::Material_Sum(position.white_piece); }
inline u16 Black_Material(const Bitboard& position) { return eval_detail::Material_Sum(position.black_piece); }

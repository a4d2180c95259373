// Is a king attacked now? The basis of legality, mate, stalemate and the check extension.
#pragma once
#include "board/move.h"
#include "board/side.h"
#include "board/verify.h"

// Pawn attacks on a king come from its own square; the guards keep every index on the board
// and differ by colour (a black king below g2 is never tested).
template <Color King>
struct King_Pawn_Trait;
template <>
struct King_Pawn_Trait<WHITE> {
  static constexpr int min_square = 0, max_square = 55;  // no black pawn stands above rank 8
  static constexpr int toward_h = 9, toward_a = 7;
};
template <>
struct King_Pawn_Trait<BLACK> {
  static constexpr int min_square = 14, max_square = 63;
  static constexpr int toward_h = -7, toward_a = -9;
};

// The squares the rule above looks at, per king square.
template <Color King>
inline constexpr std::array<u64, 64> king_pawn_squares = [] {
  using T = King_Pawn_Trait<King>;
  std::array<u64, 64> t{};
  for (int k = T::min_square; k <= T::max_square; ++k) {
    if (File_Of(k) != 7) t[k] |= u64(1) << (k + T::toward_h);
    if (File_Of(k) != 0) t[k] |= u64(1) << (k + T::toward_a);
  }
  return t;
}();

namespace check_detail {

template <Direction D>
inline int Nearest_Code(const Bitboard& p, const u8* attackers, int k) {
  const u64 occupied = Ray(D)[k] & p.all_piece;
  return occupied ? attackers[Nearest<D>(occupied)] : 0;
}

}  // namespace check_detail

// Code of the first piece of the other colour found attacking the king of colour King, 0 when
// it is not attacked or there is no such king. Both colours try the directions in the same
// order.
template <Color King>
[[gnu::always_inline]] inline int King_Attacked(const Bitboard& p) {
  using namespace check_detail;
  constexpr Color By = Side<King>::them;
  const u64 king = Piece_Sets<King>(p)[KING];
  if (!king) return 0;
  const int k = Lowest_Bit(king);
  const u8* attackers = Names<By>(p);
  const u64* by = Piece_Sets<By>(p);
  // A direction can only report a slider that stands somewhere on its ray, so rays without
  // one are skipped; the answer is the same as scanning every ray in order.
  const u64 lines = by[ROOK] | by[QUEEN], diagonals = by[BISHOP] | by[QUEEN];
  int code;
  if (lines & rook_lines[k]) {
    if ((lines & ray_north[k]) && ((code = Nearest_Code<NORTH>(p, attackers, k)) == ROOK || code == QUEEN)) return code;
    if ((lines & ray_west[k]) && ((code = Nearest_Code<WEST>(p, attackers, k)) == ROOK || code == QUEEN)) return code;
    if ((lines & ray_south[k]) && ((code = Nearest_Code<SOUTH>(p, attackers, k)) == ROOK || code == QUEEN)) return code;
    if ((lines & ray_east[k]) && ((code = Nearest_Code<EAST>(p, attackers, k)) == ROOK || code == QUEEN)) return code;
  }
  if (diagonals & bishop_lines[k]) {
    if ((diagonals & ray_north_east[k]) &&
        ((code = Nearest_Code<NORTH_EAST>(p, attackers, k)) == BISHOP || code == QUEEN)) return code;
    if ((diagonals & ray_north_west[k]) &&
        ((code = Nearest_Code<NORTH_WEST>(p, attackers, k)) == BISHOP || code == QUEEN)) return code;
    if ((diagonals & ray_south_west[k]) &&
        ((code = Nearest_Code<SOUTH_WEST>(p, attackers, k)) == BISHOP || code == QUEEN)) return code;
    if ((diagonals & ray_south_east[k]) &&
        ((code = Nearest_Code<SOUTH_EAST>(p, attackers, k)) == BISHOP || code == QUEEN)) return code;
  }
  if (knight_attacks[k] & by[KNIGHT]) return KNIGHT;
  if (king_attacks[k] & by[KING]) return KING;
  if (king_pawn_squares<King>[k] & by[PAWN]) return PAWN;
  return 0;
}

// From a position where the king of colour King is not attacked: squares a piece of its own
// may leave and so uncover an attack, the king's lines (or diagonals) when an opponent's slider
// that moves along them stands on one; one test of each kind, finer cuts cost more than they
// save. Any other move but the king's own and en passant (two squares empty at once) leaves
// the king as safe as it was.
template <Color King>
inline u64 Uncovering_Squares(const Bitboard& p) {
  constexpr Color By = Side<King>::them;
  const u64 king = Piece_Sets<King>(p)[KING];
  if (!king) return 0;
  const int k = Lowest_Bit(king);
  const u64* by = Piece_Sets<By>(p);
  const u64 lines = by[ROOK] | by[QUEEN], diagonals = by[BISHOP] | by[QUEEN];
  return (lines & rook_lines[k] ? rook_lines[k] : 0) | (diagonals & bishop_lines[k] ? bishop_lines[k] : 0);
}

// Can move m, just made by King's side, have left its king attacked? uncovering as above, or
// every square when the king was attacked before the move.
inline bool May_Expose_King(Move m, u64 uncovering) {
  return Moving_Piece(m) == KING || Move_Kind(m) == taking_passage || (uncovering & square_bit[From_Square(m)]);
}

// Before a move of the side that is not King: where each kind of its pieces must land, and
// which squares it must leave, for the move to attack King's king. The king is not attacked
// before the move, so an attack after it comes from the moved piece or through its square.
struct Check_Squares {
  u64 landing[7];
  u64 uncovering;
};

template <Color King>
inline Check_Squares Squares_That_May_Check(const Bitboard& p) {
  Check_Squares c{};
  const u64 king = Piece_Sets<King>(p)[KING];
  if (!king) return c;
  const int k = Lowest_Bit(king);
  c.landing[PAWN] = king_pawn_squares<King>[k];
  c.landing[KNIGHT] = knight_attacks[k];
  c.landing[BISHOP] = bishop_lines[k];
  c.landing[ROOK] = rook_lines[k];
  c.landing[QUEEN] = rook_lines[k] | bishop_lines[k];
  c.uncovering = Uncovering_Squares<King>(p);  // the same lines: any piece leaving them may uncover
  return c;
}

// Can move m, just made by the side that is not King, attack King's king? Castling moves a
// rook, en passant empties two squares and a promotion lands a new piece: those are tested.
inline bool May_Give_Check(Move m, const Check_Squares& c) {
  const int kind = Move_Kind(m);
  if (kind != quiet && kind != capture) return true;
  return (c.landing[Moving_Piece(m)] & square_bit[To_Square(m)]) || (c.uncovering & square_bit[From_Square(m)]);
}

inline int White_King_Attacked(const Bitboard& p) { return King_Attacked<WHITE>(p); }
inline int Black_King_Attacked(const Bitboard& p) { return King_Attacked<BLACK>(p); }

// new_depth is left alone without check: callers load it with the unextended depth.
template <Color King>
inline void Check_Extension(const Bitboard& p, int depth, u8& new_depth, u8& in_check) {
  if (King_Attacked<King>(p)) {
    in_check = 1;
    new_depth = u8(depth + 1);
  } else {
    in_check = 0;
  }
}
inline void White_Check_Extension(const Bitboard& p, int depth, u8& new_depth, u8& in_check) {
  Check_Extension<WHITE>(p, depth, new_depth, in_check);
}
inline void Black_Check_Extension(const Bitboard& p, int depth, u8& new_depth, u8& in_check) {
  Check_Extension<BLACK>(p, depth, new_depth, in_check);
}

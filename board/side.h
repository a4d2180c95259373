// What differs between the two colours, as compile-time traits, so that every routine that
// runs for both colours is written once as a template over the side.
#pragma once
#include "board/bitboard.h"
#include "board/tables.h"

template <Color Us>
struct Side;

template <>
struct Side<WHITE> {
  static constexpr Color them = BLACK;
  static constexpr int pawn_step = 8;
  static constexpr int double_step_rank = 1;
  static constexpr int promotion_rank = 6;   // rank a pawn promotes from
  static constexpr int en_passant_rank = 4;  // rank a pawn takes en passant from
  static constexpr int en_passant_y = 2;     // rank of the square a double step passes over
  // A white pawn's steps come out in increasing square order: single step first.
  static constexpr bool double_step_first = false;
  static constexpr const std::array<u64, 56>& pawn_attacks = white_pawn_attacks;
  static constexpr Square king_home = E1, queen_rook_home = A1, king_rook_home = H1;
  static constexpr Square queen_castle_to = C1, king_castle_to = G1;
  static constexpr Square queen_rook_to = D1, king_rook_to = F1;
};

template <>
struct Side<BLACK> {
  static constexpr Color them = WHITE;
  static constexpr int pawn_step = -8;
  static constexpr int double_step_rank = 6;
  static constexpr int promotion_rank = 1;
  static constexpr int en_passant_rank = 3;
  static constexpr int en_passant_y = 5;
  // Targets are listed in increasing square order for both colours, so a black pawn's
  // double step (the lower square) comes before its single step.
  static constexpr bool double_step_first = true;
  static constexpr const std::array<u64, 56>& pawn_attacks = black_pawn_attacks;
  static constexpr Square king_home = E8, queen_rook_home = A8, king_rook_home = H8;
  static constexpr Square queen_castle_to = C8, king_castle_to = G8;
  static constexpr Square queen_rook_to = D8, king_rook_to = F8;
};

// Single steps and captures of a whole set of pawns of colour Us, toward its promotion rank.
template <Color Us>
constexpr u64 Pawns_Forward(u64 pawns) {
  return Side<Us>::pawn_step > 0 ? pawns << 8 : pawns >> 8;
}
template <Color Us>
constexpr u64 Pawn_Attack_Set(u64 pawns) {
  return (Pawns_Forward<Us>(pawns & ~file_a) >> 1) | (Pawns_Forward<Us>(pawns & ~file_h) << 1);
}

// Field access by colour; resolved at compile time.
template <Color C> inline u64& Colour_Set(Bitboard& p) {
  if constexpr (C == WHITE) return p.all_white_piece; else return p.all_black_piece;
}
template <Color C> inline u64 Colour_Set(const Bitboard& p) {
  if constexpr (C == WHITE) return p.all_white_piece; else return p.all_black_piece;
}
template <Color C> inline u64* Piece_Sets(Bitboard& p) {
  if constexpr (C == WHITE) return p.white_piece; else return p.black_piece;
}
template <Color C> inline const u64* Piece_Sets(const Bitboard& p) {
  if constexpr (C == WHITE) return p.white_piece; else return p.black_piece;
}
template <Color C> inline u8* Names(Bitboard& p) {
  if constexpr (C == WHITE) return p.white_name_from_coord; else return p.black_name_from_coord;
}
template <Color C> inline const u8* Names(const Bitboard& p) {
  if constexpr (C == WHITE) return p.white_name_from_coord; else return p.black_name_from_coord;
}
template <Color C> inline u16& Material(Bitboard& p) {
  if constexpr (C == WHITE) return p.value_white_material; else return p.value_black_material;
}
template <Color C> inline u16 Material(const Bitboard& p) {
  if constexpr (C == WHITE) return p.value_white_material; else return p.value_black_material;
}
template <Color C> inline u8 Castle_Queen_Side(const Bitboard& p) {
  if constexpr (C == WHITE) return p.castling_Q; else return p.castling_q;
}
template <Color C> inline u8 Castle_King_Side(const Bitboard& p) {
  if constexpr (C == WHITE) return p.castling_K; else return p.castling_k;
}

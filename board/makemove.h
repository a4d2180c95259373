// Make and unmake: apply a generated move to the position in place and take it back.
#pragma once
#include <cstddef>
#include <cstring>

#include "board/move.h"
#include "board/placement.h"
#include "board/side.h"
#include "board/verify.h"

// The seven bytes of en passant and castling state, in the order the position holds them,
// kept together with the side to move: the eight bytes are read and written as one word, so
// the next make never waits on a store it only partly overlaps.
struct alignas(8) UndoRecord {
  u8 colour_move;
  u8 saved[7];
};
static_assert(offsetof(Bitboard, colour_move) % 8 == 0 &&
                  offsetof(Bitboard, castling_k) - offsetof(Bitboard, colour_move) == 7,
              "the undo record mirrors eight consecutive fields");

namespace makemove_detail {

// Byte lanes of the state word, little-endian on both architectures.
enum Lane { colour_lane = 0, passage_yes_lane, passage_x_lane, passage_y_lane, q_lane, k_lane, bq_lane, bk_lane };
constexpr u64 Lane_Mask(int lane) { return u64(0xFF) << (8 * lane); }

template <Color C>
struct Rights_Lanes;
template <>
struct Rights_Lanes<WHITE> {
  static constexpr u64 queen_side = Lane_Mask(q_lane), king_side = Lane_Mask(k_lane);
};
template <>
struct Rights_Lanes<BLACK> {
  static constexpr u64 queen_side = Lane_Mask(bq_lane), king_side = Lane_Mask(bk_lane);
};

inline u64 Load_State(const Bitboard& p) {
  u64 state;
  std::memcpy(&state, &p.colour_move, 8);
  return state;
}
inline void Store_State(Bitboard& p, u64 state) { std::memcpy(&p.colour_move, &state, 8); }

template <Color C>
[[gnu::always_inline]] inline void Move_Piece(Bitboard& p, int piece, int from, int to) {
  const u64 both = square_bit[from] ^ square_bit[to];
  Colour_Set<C>(p) ^= both;
  Piece_Sets<C>(p)[piece] ^= both;
  Names<C>(p)[to] = u8(piece);
  Names<C>(p)[from] = 0;
  const auto& value = placement::minor_value[C][piece];
  p.minor_placement = i16(p.minor_placement + value[to] - value[from]);
}

// Adds (sign 1) or removes (sign -1) a piece in the sets; the caller writes the name.
template <Color C>
inline void Flip_Piece(Bitboard& p, int piece, int square, int sign) {
  Colour_Set<C>(p) ^= square_bit[square];
  Piece_Sets<C>(p)[piece] ^= square_bit[square];
  p.minor_placement = i16(p.minor_placement + sign * placement::minor_value[C][piece][square]);
}
template <Color C>
inline void Put_Piece(Bitboard& p, int piece, int square) { Flip_Piece<C>(p, piece, square, 1); }
template <Color C>
inline void Take_Piece(Bitboard& p, int piece, int square) { Flip_Piece<C>(p, piece, square, -1); }

// A rook taken on its corner ends that corner's castling right.
template <Color Owner>
inline u64 Rook_Taken(u64 state, int square) {
  using S = Side<Owner>;
  if (square == S::queen_rook_home) return state & ~Rights_Lanes<Owner>::queen_side;
  if (square == S::king_rook_home) return state & ~Rights_Lanes<Owner>::king_side;
  return state;
}

template <Color Us>
inline u64 Mover_Rights(u64 state, int piece, int from) {
  using S = Side<Us>;
  using R = Rights_Lanes<Us>;
  if (piece == KING) return state & ~(R::queen_side | R::king_side);
  if (piece == ROOK) {
    if (from == S::queen_rook_home) return state & ~R::queen_side;
    if (from == S::king_rook_home) return state & ~R::king_side;
  }
  return state;
}

}  // namespace makemove_detail

template <Color Us>
[[gnu::always_inline]] inline u64 Make_Capture(Bitboard& p, Move m, u64 state) {
  using namespace makemove_detail;
  constexpr Color Them = Side<Us>::them;
  const int from = From_Square(m), to = To_Square(m);
  u8* their_names = Names<Them>(p);
  const int victim = their_names[to];
  Take_Piece<Them>(p, victim, to);
  their_names[to] = 0;
  Material<Them>(p) -= piece_value[victim];
  const int piece = Names<Us>(p)[from];
  Move_Piece<Us>(p, piece, from, to);
  state = Mover_Rights<Us>(state, piece, from);
  if (Captured_Piece(m) == ROOK) state = Rook_Taken<Them>(state, to);
  return state;
}

// Every kind but the quiet move, out of line so the common path stays small where it is
// inlined; returns the new state word.
template <Color Us>
[[gnu::noinline]] u64 Make_Other_Kind(Bitboard& p, Move m, u64 state) {
  using namespace makemove_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  u8* own_names = Names<Us>(p);
  u8* their_names = Names<Them>(p);
  switch (kind) {
    case capture:
      state = Make_Capture<Us>(p, m, state);
      break;
    case castling_queen_side:
      Move_Piece<Us>(p, KING, from, to);
      Move_Piece<Us>(p, own_names[S::queen_rook_home], S::queen_rook_home, S::queen_rook_to);
      state &= ~(Rights_Lanes<Us>::queen_side | Rights_Lanes<Us>::king_side);
      break;
    case castling_king_side:
      Move_Piece<Us>(p, KING, from, to);
      Move_Piece<Us>(p, own_names[S::king_rook_home], S::king_rook_home, S::king_rook_to);
      state &= ~(Rights_Lanes<Us>::queen_side | Rights_Lanes<Us>::king_side);
      break;
    case taking_passage: {
      Move_Piece<Us>(p, PAWN, from, to);
      const int square = to - S::pawn_step;
      Take_Piece<Them>(p, their_names[square], square);
      their_names[square] = 0;
      Material<Them>(p) -= 100;
      break;
    }
    default: {
      if (!Is_Promotion(kind)) break;  // no other kind is generated; it changes no piece
      if (kind >= capture_promote_knight) {
        const int victim = their_names[to];
        Take_Piece<Them>(p, victim, to);
        their_names[to] = 0;
        Material<Them>(p) -= piece_value[victim];
        if (Captured_Piece(m) == ROOK) state = Rook_Taken<Them>(state, to);
      }
      const int promoted = Promoted_Piece(kind);
      Take_Piece<Us>(p, own_names[from], from);
      own_names[to] = u8(promoted);
      own_names[from] = 0;
      Put_Piece<Us>(p, promoted, to);
      Material<Us>(p) += piece_value[promoted] - 100;
    }
  }
  return state;
}

// Inline_Captures: where most moves are captures (the quiescence search), they are made in
// place too.
template <Color Us, bool Inline_Captures = false>
[[gnu::always_inline]] inline void Make_Move(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) {
  using namespace makemove_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const Move m = moves[index];
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  u64 state = Load_State(p);
  std::memcpy(&undo, &state, 8);
  state = (state & ~(Lane_Mask(colour_lane) | Lane_Mask(passage_yes_lane))) | u64(Them);

  // Quiet moves are most of the tree.
  if (kind == quiet) {
    const int piece = Names<Us>(p)[from];
    Move_Piece<Us>(p, piece, from, to);
    if (piece == PAWN && to - from == 2 * S::pawn_step) {
      state &= ~(Lane_Mask(passage_x_lane) | Lane_Mask(passage_y_lane));
      state |= u64(1) << (8 * passage_yes_lane) | u64(File_Of(from)) << (8 * passage_x_lane) |
               u64(Rank_Of(from + S::pawn_step)) << (8 * passage_y_lane);
    }
    state = Mover_Rights<Us>(state, piece, from);
  } else if (Inline_Captures && kind == capture) {
    state = Make_Capture<Us>(p, m, state);
  } else {
    state = Make_Other_Kind<Us>(p, m, state);
  }
  Store_State(p, state);
  p.all_piece = p.all_white_piece | p.all_black_piece;
  TAVRIK_VERIFY(p.minor_placement == Minor_Placement_Sum(p));
}

// Make changes nothing but the saved bytes beyond the pieces, so writing them all back is the
// same as restoring only the ones this move touched; the side to move returns with them.
template <Color Us>
[[gnu::always_inline]] inline void Unmake_Move(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) {
  using namespace makemove_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const Move m = moves[index];
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  std::memcpy(&p.colour_move, &undo, 8);
  u8* own_names = Names<Us>(p);
  u8* their_names = Names<Them>(p);

  if (kind == quiet) {
    Move_Piece<Us>(p, own_names[to], to, from);
  } else switch (kind) {
    case capture: {
      Move_Piece<Us>(p, own_names[to], to, from);
      const int victim = Captured_Piece(m);
      Put_Piece<Them>(p, victim, to);
      their_names[to] = u8(victim);
      Material<Them>(p) += piece_value[victim];
      break;
    }
    case castling_queen_side:
      Move_Piece<Us>(p, KING, to, from);
      Move_Piece<Us>(p, own_names[S::queen_rook_to], S::queen_rook_to, S::queen_rook_home);
      break;
    case castling_king_side:
      Move_Piece<Us>(p, KING, to, from);
      Move_Piece<Us>(p, own_names[S::king_rook_to], S::king_rook_to, S::king_rook_home);
      break;
    case taking_passage: {
      Move_Piece<Us>(p, PAWN, to, from);
      const int square = to - S::pawn_step;
      const int victim = Captured_Piece(m);
      Put_Piece<Them>(p, victim, square);
      their_names[square] = u8(victim);
      Material<Them>(p) += 100;
      break;
    }
    default: {
      if (!Is_Promotion(kind)) break;
      const int promoted = own_names[to];
      Material<Us>(p) = u16(Material<Us>(p) - piece_value[promoted] + 100);
      Take_Piece<Us>(p, promoted, to);
      Put_Piece<Us>(p, PAWN, from);
      own_names[from] = PAWN;
      own_names[to] = 0;
      if (kind >= capture_promote_knight) {
        const int victim = Captured_Piece(m);
        Put_Piece<Them>(p, victim, to);
        their_names[to] = u8(victim);
        Material<Them>(p) += piece_value[victim];
      }
    }
  }
  p.all_piece = p.all_white_piece | p.all_black_piece;
  TAVRIK_VERIFY(p.minor_placement == Minor_Placement_Sum(p));
}

inline void Make_Move_White(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) { Make_Move<WHITE>(p, moves, index, undo); }
inline void Make_Move_Black(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) { Make_Move<BLACK>(p, moves, index, undo); }
inline void Unmake_Move_White(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) { Unmake_Move<WHITE>(p, moves, index, undo); }
inline void Unmake_Move_Black(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) { Unmake_Move<BLACK>(p, moves, index, undo); }

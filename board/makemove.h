// Make and unmake: apply a generated move to the position in place and take it back.
#pragma once
#include <cstddef>
#include <cstring>

#include "board/move.h"
#include "board/side.h"

// The seven bytes of en passant and castling state, in the order the position holds them.
struct UndoRecord {
  u8 saved[7];
};
static_assert(offsetof(Bitboard, castling_k) - offsetof(Bitboard, taking_passage_yes) == 6,
              "the undo record mirrors seven consecutive fields");

namespace makemove_detail {

template <Color C>
inline void Move_Piece(Bitboard& p, int piece, int from, int to) {
  const u64 both = square_bit[from] ^ square_bit[to];
  Colour_Set<C>(p) ^= both;
  Piece_Sets<C>(p)[piece] ^= both;
  Names<C>(p)[to] = u8(piece);
  Names<C>(p)[from] = 0;
}

template <Color C>
inline void Flip_Piece(Bitboard& p, int piece, int square) {
  Colour_Set<C>(p) ^= square_bit[square];
  Piece_Sets<C>(p)[piece] ^= square_bit[square];
}

// A rook taken on its corner ends that corner's castling right.
template <Color Owner>
inline void Rook_Taken(Bitboard& p, int square) {
  using S = Side<Owner>;
  if (square == S::queen_rook_home) Castle_Queen_Side<Owner>(p) = 0;
  else if (square == S::king_rook_home) Castle_King_Side<Owner>(p) = 0;
}

template <Color Us>
inline void Mover_Rights(Bitboard& p, int piece, int from) {
  using S = Side<Us>;
  if (piece == KING) {
    Castle_Queen_Side<Us>(p) = 0;
    Castle_King_Side<Us>(p) = 0;
  } else if (piece == ROOK) {
    if (from == S::queen_rook_home) Castle_Queen_Side<Us>(p) = 0;
    else if (from == S::king_rook_home) Castle_King_Side<Us>(p) = 0;
  }
}

}  // namespace makemove_detail

template <Color Us>
inline void Make_Move(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) {
  using namespace makemove_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const Move m = moves[index];
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  std::memcpy(undo.saved, &p.taking_passage_yes, 7);
  p.colour_move = Them;
  p.taking_passage_yes = 0;
  u8* own_names = Names<Us>(p);
  u8* their_names = Names<Them>(p);

  switch (kind) {
    case quiet: {
      const int piece = own_names[from];
      Move_Piece<Us>(p, piece, from, to);
      if (piece == PAWN && to - from == 2 * S::pawn_step) {
        p.taking_passage_yes = 1;
        p.taking_passage_x = u8(File_Of(from));
        p.taking_passage_y = u8(Rank_Of(from + S::pawn_step));
      }
      Mover_Rights<Us>(p, piece, from);
      break;
    }
    case capture: {
      const int victim = their_names[to];
      Flip_Piece<Them>(p, victim, to);
      their_names[to] = 0;
      Material<Them>(p) -= piece_value[victim];
      const int piece = own_names[from];
      Move_Piece<Us>(p, piece, from, to);
      Mover_Rights<Us>(p, piece, from);
      if (Captured_Piece(m) == ROOK) Rook_Taken<Them>(p, to);
      break;
    }
    case castling_queen_side:
      Move_Piece<Us>(p, KING, from, to);
      Move_Piece<Us>(p, own_names[S::queen_rook_home], S::queen_rook_home, S::queen_rook_to);
      Castle_Queen_Side<Us>(p) = Castle_King_Side<Us>(p) = 0;
      break;
    case castling_king_side:
      Move_Piece<Us>(p, KING, from, to);
      Move_Piece<Us>(p, own_names[S::king_rook_home], S::king_rook_home, S::king_rook_to);
      Castle_Queen_Side<Us>(p) = Castle_King_Side<Us>(p) = 0;
      break;
    case taking_passage: {
      Move_Piece<Us>(p, PAWN, from, to);
      const int square = to - S::pawn_step;
      Flip_Piece<Them>(p, their_names[square], square);
      their_names[square] = 0;
      Material<Them>(p) -= 100;
      break;
    }
    default: {
      if (kind >= capture_promote_knight) {
        const int victim = their_names[to];
        Flip_Piece<Them>(p, victim, to);
        their_names[to] = 0;
        Material<Them>(p) -= piece_value[victim];
        if (Captured_Piece(m) == ROOK) Rook_Taken<Them>(p, to);
      } else if (kind < promote_knight) {
        break;
      }
      const int promoted = Promoted_Piece(kind);
      Flip_Piece<Us>(p, own_names[from], from);
      own_names[to] = u8(promoted);
      own_names[from] = 0;
      Flip_Piece<Us>(p, promoted, to);
      Material<Us>(p) += piece_value[promoted] - 100;
    }
  }
  p.all_piece = p.all_white_piece | p.all_black_piece;
}

// Make changes nothing but the saved bytes beyond the pieces, so writing all seven back is
// the same as restoring only the ones this move touched.
template <Color Us>
inline void Unmake_Move(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) {
  using namespace makemove_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const Move m = moves[index];
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  p.colour_move = Us;
  std::memcpy(&p.taking_passage_yes, undo.saved, 7);
  u8* own_names = Names<Us>(p);
  u8* their_names = Names<Them>(p);

  switch (kind) {
    case quiet:
      Move_Piece<Us>(p, own_names[to], to, from);
      break;
    case capture: {
      Move_Piece<Us>(p, own_names[to], to, from);
      const int victim = Captured_Piece(m);
      Flip_Piece<Them>(p, victim, to);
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
      Flip_Piece<Them>(p, victim, square);
      their_names[square] = u8(victim);
      Material<Them>(p) += 100;
      break;
    }
    default: {
      if (kind < promote_knight) break;
      const int promoted = own_names[to];
      Material<Us>(p) = u16(Material<Us>(p) - piece_value[promoted] + 100);
      Flip_Piece<Us>(p, promoted, to);
      Flip_Piece<Us>(p, PAWN, from);
      own_names[from] = PAWN;
      own_names[to] = 0;
      if (kind >= capture_promote_knight) {
        const int victim = Captured_Piece(m);
        Flip_Piece<Them>(p, victim, to);
        their_names[to] = u8(victim);
        Material<Them>(p) += piece_value[victim];
      }
    }
  }
  p.all_piece = p.all_white_piece | p.all_black_piece;
}

inline void Make_Move_White(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) { Make_Move<WHITE>(p, moves, index, undo); }
inline void Make_Move_Black(Bitboard& p, const Move* moves, u8 index, UndoRecord& undo) { Make_Move<BLACK>(p, moves, index, undo); }
inline void Unmake_Move_White(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) { Unmake_Move<WHITE>(p, moves, index, undo); }
inline void Unmake_Move_Black(Bitboard& p, const Move* moves, u8 index, const UndoRecord& undo) { Unmake_Move<BLACK>(p, moves, index, undo); }

// The 32-bit move word and the move list.
#pragma once
#include "board/types.h"

using Move = u32;

enum MoveKind : u8 {
  quiet = 1,
  capture = 2,
  castling_queen_side = 3,
  // The generators step through each promotion group by decrementing the kind, and Promoted_Piece
  // subtracts a constant, so each group must stay consecutive and in piece order.
  castling_king_side = 4,
  taking_passage = 5,
  promote_knight = 12,
  promote_bishop = 13,
  promote_rook = 14,
  promote_queen = 15,
  capture_promote_knight = 22,
  capture_promote_bishop = 23,
  capture_promote_rook = 24,
  capture_promote_queen = 25,
};

// Nothing is masked: captured, kind, from and to must each be 0 to 63, or they corrupt the field
// above. Kind 1, from 12, to 28, moving 1 gives 64 + 49152 + 7340032 + 16777216 = 24166464.
constexpr Move Make_Move_Word(int captured, int kind, int from, int to, int moving) {
  return Move(captured) | Move(kind) << 6 | Move(from) << 12 | Move(to) << 18 | Move(moving) << 24;
}
constexpr int Captured_Piece(Move m) { return m & 63; }
constexpr int Move_Kind(Move m) { return (m >> 6) & 63; }
constexpr int From_Square(Move m) { return (m >> 12) & 63; }
constexpr int To_Square(Move m) { return (m >> 18) & 63; }
constexpr int Moving_Piece(Move m) { return (m >> 24) & 7; }

constexpr bool Is_Promotion(int kind) { return (kind >= 12 && kind <= 15) || (kind >= 22 && kind <= 25); }
// The piece a promotion produces; 0 for every other kind.
constexpr int Promoted_Piece(int kind) {
  // Tests 22 first because capture promotions also pass the 12 test; 15 and 25 both give 5.
  return kind >= 22 ? kind - 20 : kind >= 12 ? kind - 10 : 0;
}

struct MoveList {
  Move move[256];
  // Plain quiet moves leave their slot unwritten, so it must not be read for them.
  i32 value[256];
  // Set with count by Generate_Captures; Generate_Quiet then appends from count, so captures must
  // be generated first.
  u8 capture_count;
  u8 count;
};

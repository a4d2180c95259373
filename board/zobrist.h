// Zobrist keys: the key tables, the full and incremental key, the key histories and the
// repetition test.
#pragma once
#include <cstring>

#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/move.h"

extern u64 zobrist_piece[2][7][64];

constexpr u64 zobrist_side = 0x7c0228dd624ec390ULL;
constexpr u64 zobrist_castling_K = 0xb3598055ce64a656ULL;
constexpr u64 zobrist_castling_Q = 0x12a8f886af9418c2ULL;
constexpr u64 zobrist_castling_k = 0x1877b67e57a764d5ULL;
constexpr u64 zobrist_castling_q = 0xd4490ad346f14431ULL;
constexpr u64 zobrist_passage_base = 0xa3853b80f17f58eeULL;
constexpr u64 zobrist_passage_file = 0x5b23e522e4b1b4efULL;
constexpr u64 zobrist_passage_rank = 0x934e1de72d36d310ULL;

constexpr u64 Passage_Key(u8 x, u8 y) {
  return zobrist_passage_base ^ (zobrist_passage_file ^ u64(x)) ^ (zobrist_passage_rank ^ u64(y));
}

void Zobrist_Init();
u64 Full_Hash_Key(Bitboard& position);

// The key after move m of colour Us, from the key before it, the position after it and the
// undo record make filled.
template <Color Us>
inline u64 Key_After_Move(u64 key, Move m, const Bitboard& p, const UndoRecord& undo) {
  using S = Side<Us>;
  constexpr int A = Us, E = S::them;
  const int moving = Moving_Piece(m), captured = Captured_Piece(m), kind = Move_Kind(m);
  const int from = From_Square(m), to = To_Square(m);
  const auto& own = zobrist_piece[A];
  switch (kind) {
    case quiet: key ^= own[moving][from] ^ own[moving][to]; break;
    case capture: key ^= own[moving][from] ^ own[moving][to] ^ zobrist_piece[E][captured][to]; break;
    case castling_queen_side:
      key ^= own[moving][from] ^ own[moving][to] ^ own[ROOK][S::queen_rook_home] ^ own[ROOK][S::queen_rook_to];
      break;
    case castling_king_side:
      key ^= own[moving][from] ^ own[moving][to] ^ own[ROOK][S::king_rook_home] ^ own[ROOK][S::king_rook_to];
      break;
    case taking_passage:
      key ^= own[moving][from] ^ own[moving][to] ^ zobrist_piece[E][captured][to - S::pawn_step];
      break;
    default:
      if (kind >= promote_knight && kind <= promote_queen) key ^= own[moving][from] ^ own[kind - 10][to];
      else if (kind >= capture_promote_knight && kind <= capture_promote_queen)
        key ^= own[moving][from] ^ own[kind - 20][to] ^ zobrist_piece[E][captured][to];
  }
  key ^= zobrist_side;
  const u8* before = undo.saved;
  // The four rights bytes seldom change: one comparison of them all first.
  u32 rights_before, rights_after;
  std::memcpy(&rights_before, before + 3, 4);
  std::memcpy(&rights_after, &p.castling_Q, 4);
  if (rights_before != rights_after) {
    if (p.castling_Q != before[3]) key ^= zobrist_castling_Q;
    if (p.castling_K != before[4]) key ^= zobrist_castling_K;
    if (p.castling_q != before[5]) key ^= zobrist_castling_q;
    if (p.castling_k != before[6]) key ^= zobrist_castling_k;
  }
  if (before[0]) key ^= Passage_Key(before[1], before[2]);
  if (p.taking_passage_yes) key ^= Passage_Key(p.taking_passage_x, p.taking_passage_y);
  return key;
}

// colour: 1 when white moved, 0 when black moved.
void Update_Hash_Key(int colour, u8 index, const MoveList& list, Bitboard& position, const UndoRecord& undo);

extern u64 game_history[1000];
extern u16 game_ply;

void History_Reset();
void History_Store(u64 key, u16 n);

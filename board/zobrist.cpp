/*
 * Makes position keys by XORing table numbers and constants, and stores keys by ply. Zobrist_Init
 * must run before the first key is made; a later run draws other numbers, so older keys stop
 * matching. Full_Hash_Key works from the board and Update_Hash_Key from the previous key, and both
 * leave the result in the position.
 */
#include "board/zobrist.h"

#include "platform/os.h"

u64 zobrist_piece[2][7][64];
u64 game_history[1000];
u16 game_ply;

// The Linux C library's generator, never seeded, so every run draws the same keys on every
// system; a second `uci` continues the sequence.
void Zobrist_Init() {
  for (int colour = 0; colour < 2; ++colour)
    for (int piece = 1; piece <= 6; ++piece)
      for (int square = 0; square < 64; ++square) {
        // Separate declarators fix the order of the draws; calls inside one expression could run
        // in any order and change the keys.
        const u64 r1 = u64(Os_Rand()), r2 = u64(Os_Rand()), r3 = u64(Os_Rand());
        const u64 r4 = u64(Os_Rand()), r5 = u64(Os_Rand());
        zobrist_piece[colour][piece][square] = r1 ^ (r2 << 15) ^ (r3 << 31) ^ (r4 << 47) ^ (r5 << 59);
      }
}

u64 Full_Hash_Key(Bitboard& p) {
  u64 key = 0;
  for (int s = 0; s < 64; ++s) {
    if (p.white_name_from_coord[s]) key ^= zobrist_piece[WHITE][p.white_name_from_coord[s]][s];
    if (p.black_name_from_coord[s]) key ^= zobrist_piece[BLACK][p.black_name_from_coord[s]][s];
  }
  if (p.colour_move == 1) key ^= zobrist_side;
  if (p.castling_K) key ^= zobrist_castling_K;
  if (p.castling_Q) key ^= zobrist_castling_Q;
  if (p.castling_k) key ^= zobrist_castling_k;
  if (p.castling_q) key ^= zobrist_castling_q;
  if (p.taking_passage_yes) key ^= Passage_Key(p.taking_passage_x, p.taking_passage_y);
  p.hash_key = key;
  return key;
}

void Update_Hash_Key(int colour, u8 index, const MoveList& list, Bitboard& position, const UndoRecord& undo) {
  const Move m = list.move[index];
  position.hash_key = colour ? Key_After_Move<WHITE>(position.hash_key, m, position, undo)
                             : Key_After_Move<BLACK>(position.hash_key, m, position, undo);
}

void History_Reset() {
  // Each slot gets a different value, so two slots not yet stored to never look like a repetition.
  for (int i = 0; i < 1000; ++i) game_history[i] = u64(i);
}

// n must be below 1000, the size of the array.
void History_Store(u64 key, u16 n) {
  game_ply = n;
  game_history[n] = key;
}

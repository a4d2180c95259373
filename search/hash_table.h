// The transposition table: a move half and a score half per entry, each with its own key
// check, depth, age and replacement rule.
#pragma once
#include "board/move.h"
#include "board/types.h"
#include "search/ordering.h"

enum Score_Flag : u8 { flag_exact = 1, flag_cut = 2, flag_all = 3 };

struct hash_entry {
  u32 move_key;
  Move move;
  u8 move_depth;
  u8 move_age;
  u32 score_key;
  i32 score;
  u8 score_flag;
  u8 score_depth;
  u8 score_age;
};
static_assert(sizeof(hash_entry) == 24, "the sizing counts 24 bytes per entry");

extern hash_entry* hash_table;
extern u32 hash_mask;
extern u8 hash_age;

// A new table of the size (1 MB as `uci` makes it), replacing any old one.
void Hash_Create(u16 megabytes = 1);
void Hash_Resize(u16 megabytes);
void Hash_Clear();
void Hash_Free();
int Hash_Option_Value(const char* line);
void Hash_Age_Increment();
u32 Hash_Entries_For(u16 megabytes);

inline hash_entry& Hash_Entry(u64 key) { return hash_table[u32(key) & hash_mask]; }
inline u32 Hash_Check(u64 key) { return u32(key >> 32); }

inline void Hash_Store(const MoveList& list, u8 index, u64 key, i32 score, u8 flag, int ply, int depth) {
  hash_entry& e = Hash_Entry(key);
  const u32 check = Hash_Check(key);
  const u8 remaining = u8(depth - ply);
  const u8 age = hash_age;
  if (e.move_key == 0 || e.move_age != age || remaining >= e.move_depth) {
    e.move_key = check;
    e.move = list.move[index];
    e.move_depth = remaining;
    e.move_age = age;
  }
  if (e.score_key == 0 || int(age) > int(e.score_age) + 1 || remaining >= e.score_depth) {
    e.score_key = check;
    e.score = score;
    e.score_flag = flag;
    e.score_depth = remaining;
    e.score_age = age;
  }
}

// The move stored for this position, 0 (no generated move) when there is none.
inline Move Stored_Move(u64 key) {
  const hash_entry& e = Hash_Entry(key);
  return e.move_key == Hash_Check(key) ? e.move : 0;
}

// Puts the stored move of this position first, shifting the entries before it one place.
inline void Hash_Move_To_Front(MoveList& list, u64 key) { Move_To(list, Stored_Move(key), 0); }

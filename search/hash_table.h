// The transposition table: a move half and a score half per entry, each with its own key
// check, depth, age and replacement rule.
#pragma once
#include "board/move.h"
#include "board/types.h"
#include "search/ordering.h"

enum Score_Flag : u8 { flag_exact = 1, flag_cut = 2, flag_all = 3 };

// With several search threads the table is shared and written without locks: every field is
// then read and written whole (Field, Set_Field), and a half read while another thread writes
// it may still mix two writes. A mixed move half gives at worst a move of another position,
// which the search uses only once the generator confirms it here. The score half's check is
// then stored sealed with the rest of the half, so a half mixed from two writes fails it. One
// thread alone keeps the plain form: the Shared parameter of the routines picks the form.
struct hash_entry {
  u32 move_key;
  Move move;
  u8 move_depth;
  u8 move_age;
  u32 score_key;  // sealed (hash_sealed): the key's check xor Score_Seal of the half
  i32 score;
  u8 score_flag;
  u8 score_depth;
  u8 score_age;
};
static_assert(sizeof(hash_entry) == 24, "the sizing counts 24 bytes per entry");

// Relaxed atomic accesses of a plain field: one load or store instruction each.
template <class T>
inline T Field(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
template <class T>
inline void Set_Field(T& field, T value) {
  __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

inline u32 Score_Seal(i32 score, u8 flag, u8 depth, u8 age) {
  return u32(score) ^ ((u32(flag) | u32(depth) << 8 | u32(age) << 16) * 0x9E3779B1u);
}

// A score half as one read of it saw it, its check unsealed.
struct Score_Half {
  u32 check;
  i32 score;
  u8 flag, depth, age;
};

inline Score_Half Score_Read(const hash_entry& e) {
  Score_Half h{Field(e.score_key), Field(e.score), Field(e.score_flag), Field(e.score_depth), Field(e.score_age)};
  h.check ^= Score_Seal(h.score, h.flag, h.depth, h.age);
  return h;
}

inline void Score_Write(hash_entry& e, u32 check, i32 score, u8 flag, u8 depth, u8 age) {
  Set_Field(e.score_key, check ^ Score_Seal(score, flag, depth, age));
  Set_Field(e.score, score);
  Set_Field(e.score_flag, flag);
  Set_Field(e.score_depth, depth);
  Set_Field(e.score_age, age);
}

extern hash_entry* hash_table;
extern u32 hash_mask;
extern u8 hash_age;
// Whether the score checks are stored sealed; changed between searches only, by Hash_Seal.
extern bool hash_sealed;
void Hash_Seal(bool sealed);

// The check of the score half in either form.
inline u32 Score_Check(const hash_entry& e) { return hash_sealed ? Score_Read(e).check : e.score_key; }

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

// A whole entry copied field by field, as the threads may be writing it.
inline hash_entry Hash_Copy(const hash_entry& e) {
  hash_entry c;
  c.move_key = Field(e.move_key);
  c.move = Field(e.move);
  c.move_depth = Field(e.move_depth);
  c.move_age = Field(e.move_age);
  c.score_key = Field(e.score_key);
  c.score = Field(e.score);
  c.score_flag = Field(e.score_flag);
  c.score_depth = Field(e.score_depth);
  c.score_age = Field(e.score_age);
  return c;
}
inline void Hash_Put(hash_entry& e, const hash_entry& c) {
  Set_Field(e.move_key, c.move_key);
  Set_Field(e.move, c.move);
  Set_Field(e.move_depth, c.move_depth);
  Set_Field(e.move_age, c.move_age);
  Set_Field(e.score_key, c.score_key);
  Set_Field(e.score, c.score);
  Set_Field(e.score_flag, c.score_flag);
  Set_Field(e.score_depth, c.score_depth);
  Set_Field(e.score_age, c.score_age);
}

template <bool Shared = false>
inline void Hash_Store(const MoveList& list, u8 index, u64 key, i32 score, u8 flag, int ply, int depth) {
  hash_entry& e = Hash_Entry(key);
  const u32 check = Hash_Check(key);
  const u8 remaining = u8(depth - ply);
  const u8 age = hash_age;
  if constexpr (Shared) {
    if (Field(e.move_key) == 0 || Field(e.move_age) != age || remaining >= Field(e.move_depth)) {
      Set_Field(e.move_key, check);
      Set_Field(e.move, list.move[index]);
      Set_Field(e.move_depth, remaining);
      Set_Field(e.move_age, age);
    }
    const Score_Half old = Score_Read(e);
    if (old.check == 0 || int(age) > int(old.age) + 1 || remaining >= old.depth)
      Score_Write(e, check, score, flag, remaining, age);
  } else {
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
}

// The move stored for this position, 0 (no generated move) when there is none. In a shared
// table it may come from another position: callers use it only as a move generated here.
template <bool Shared = false>
inline Move Stored_Move(u64 key) {
  const hash_entry& e = Hash_Entry(key);
  if constexpr (Shared) return Field(e.move_key) == Hash_Check(key) ? Field(e.move) : 0;
  else return e.move_key == Hash_Check(key) ? e.move : 0;
}

// Puts the stored move of this position first, shifting the entries before it one place.
template <bool Shared = false>
inline void Hash_Move_To_Front(MoveList& list, u64 key) {
  Move_To(list, Stored_Move<Shared>(key), 0);
}

/*
 * Owns the one transposition table and its size. The entry count is a power of two, so hash_mask,
 * the count less one, picks a slot from the low key bits. Pointer and mask are set and reset
 * together, because the byte size for release is worked out from both.
 */
#include "search/hash_table.h"

#include "board/text.h"
#include "platform/os.h"
#include "platform/output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

hash_entry* hash_table = nullptr;
u32 hash_mask = 0;
u8 hash_age = 0;

namespace {

// Windows-1251 bytes of the two fatal messages.
const char no_memory_message[] = "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \n";
const char nothing_to_free_message[] = "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC \xED\xE5\xF7\xE5\xE3\xEE \n";

[[noreturn]] void Fatal(const char* message) {
  Output_Write(message, std::strlen(message), true);
  std::exit(1);
}

std::size_t Table_Bytes() { return hash_table ? (std::size_t(hash_mask) + 1) * sizeof(hash_entry) : 0; }

void Allocate(u16 megabytes) {
  const u32 entries = Hash_Entries_For(megabytes);
  hash_table = static_cast<hash_entry*>(Os_Table_Allocate(std::size_t(entries) * sizeof(hash_entry)));
  if (!hash_table) Fatal(no_memory_message);
  hash_mask = entries - 1;
}

}  // namespace

u32 Hash_Entries_For(u16 megabytes) {
  const u64 n = megabytes > 1024 ? 1024 : megabytes;
  const u64 e = n * 1048576 / sizeof(hash_entry);
  u64 entries = 2;
  while (entries <= e) entries *= 2;
  // With 24-byte entries 1 MB has room for 43690: the loop stops at 65536 and half of that, 32768,
  // is returned. 0 MB still gives one entry.
  return u32(entries / 2);
}

// A repeated `uci` replaces the table; the old one is released first.
void Hash_Create(u16 megabytes) {
  Hash_Free();
  Allocate(megabytes);
}

void Hash_Resize(u16 megabytes) {
  if (!hash_table) Fatal(nothing_to_free_message);
  Hash_Free();
  Allocate(megabytes);
}

void Hash_Clear() {
  if (!hash_table) return;
  for (u64 i = 0; i <= hash_mask; ++i) {
    // A zero key marks a half as free to Hash_Store, so the other fields can stay.
    hash_table[i].move_key = 0;
    hash_table[i].score_key = 0;
  }
}

void Hash_Free() {
  Os_Table_Release(hash_table, Table_Bytes());
  hash_table = nullptr;
  hash_mask = 0;
}

int Hash_Option_Value(const char* line) {
  const char* found = std::strstr(line, "Hash value ");
  return found ? Text_To_Int(found + 11) : 0;
}

// After 251 the age returns to 1.
void Hash_Age_Increment() { hash_age = hash_age > 250 ? 1 : u8(hash_age + 1); }

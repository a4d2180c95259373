// setoption lines without a search: the Hash value read against the C library's conversion,
// and the table afterwards. A value whose low 16 bits are 0 keeps the table and its contents;
// any other value gives the largest power-of-two table within that many megabytes (1024 at
// most), cleared. Large tables are only sized, not allocated, to keep the fuzzer fast.
#include "fuzz/harness.h"
#include "search/hash_table.h"
#include "uci/commands.h"

namespace {

char line[65534];
constexpr u64 mark = 0x5EED5EED5EED5EEDULL;
Bitboard position;  // setoption never looks at it

int Library_Value(const char* text) {
  const char* found = std::strstr(text, "Hash value ");
  return found ? int(u32(u64(std::strtoll(found + 11, nullptr, 10)))) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Hash_Create();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t prefix = 10;  // "setoption "
  if (size >= sizeof line - prefix) size = sizeof line - prefix - 1;
  std::memcpy(line, "setoption ", prefix);
  std::memcpy(line + prefix, data, size);
  line[prefix + size] = 0;

  const int value = Hash_Option_Value(line);
  HARNESS_REQUIRE(value == Library_Value(line), "Hash value differs from the library's conversion");
  const u16 megabytes = u16(value);
  const u32 entries = Hash_Entries_For(megabytes);
  if (megabytes) {
    const u64 bytes = u64(entries) * sizeof(hash_entry), limit = u64(megabytes > 1024 ? 1024 : megabytes) << 20;
    HARNESS_REQUIRE((entries & (entries - 1)) == 0 && bytes <= limit && 2 * bytes > limit, "table size");
  }
  if (megabytes > 2) return 0;

  const hash_entry* table = hash_table;
  const u32 mask = hash_mask;
  hash_table[mask].move_key = u32(mark);
  hash_table[mask].score_key = u32(mark >> 32);
  HARNESS_REQUIRE(Handle_Command(position, line), "setoption ended the loop");
  if (!megabytes) {
    HARNESS_REQUIRE(hash_table == table && hash_mask == mask, "the table changed");
    HARNESS_REQUIRE(hash_table[mask].move_key == u32(mark) && hash_table[mask].score_key == u32(mark >> 32),
                    "the table was cleared");
  } else {
    HARNESS_REQUIRE(hash_mask + 1 == entries, "table size after the resize");
    HARNESS_REQUIRE(hash_table[hash_mask].move_key == 0 && hash_table[hash_mask].score_key == 0, "table not cleared");
  }
  return 0;
}

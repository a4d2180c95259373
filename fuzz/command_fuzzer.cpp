// Feeds arbitrary command streams to the command handlers, one line per line feed, the way
// the command loop would, with three changes that keep each input short and the process alive:
// every go line gets a small depth appended, Hash sizes stay small, and quit is skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/command_stream.h"
#include "search/hash_table.h"
#include "uci/commands.h"

namespace {

constexpr std::size_t line_capacity = 65534;  // the command loop's buffer, terminator included
constexpr std::size_t go_room = 32;           // what the depth suffix needs

char line[line_capacity + go_room];
Bitboard position;

bool Begins(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Later values win, so the suffix decides the depth; it is written twice in case the line ends
// with a keyword that takes the first "depth" as its value. A depth bounds the search by
// itself (no clock, no polling for stop), whatever else the line says.
void Bound_Go(std::size_t length) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(line[i]);
  const unsigned depth = sum % 4;  // 0 runs no iteration at all
  if (length > line_capacity - 1 - go_room) length = line_capacity - 1 - go_room;
  std::snprintf(line + length, go_room, " depth %u depth %u", depth, depth);
}

// Large tables only spend the fuzzer's time allocating and clearing; a value that is 0 in
// 16 bits keeps its meaning (no resize).
void Bound_Hash() {
  const unsigned megabytes = u16(Hash_Option_Value(line));
  if (megabytes <= 4) return;
  char* value = std::strstr(line, "Hash value ") + 11;
  std::snprintf(value, 8, "%u", megabytes % 4 + 1);
}

// False when the line must not reach the engine in this process.
bool Prepare(std::size_t length) {
  line[length] = 0;
  length = std::strlen(line);  // the engine sees a line up to its first zero byte
  if (!std::strcmp(line, "quit")) return false;
  if (Begins(line, "setoption ")) {
    // Resizing before `uci` is a fatal error by design: the program exits.
    if (!hash_table && u16(Hash_Option_Value(line))) return false;
    Bound_Hash();
  } else if (Begins(line, "go")) {
    Bound_Go(length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Null_Standard_Streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fresh_Engine(position);
  std::size_t at = 0;
  while (at < size) {
    const void* feed = std::memchr(data + at, '\n', size - at);
    const std::size_t end = feed ? std::size_t(static_cast<const std::uint8_t*>(feed) - data) : size;
    const std::size_t length = end - at;
    // An over-long line ends the command loop like the end of input.
    if (length >= line_capacity) break;
    std::memcpy(line, data + at, length);
    at = end + 1;
    if (Prepare(length)) Handle_Command(position, line);
  }
  std::fflush(stdout);
  return 0;
}

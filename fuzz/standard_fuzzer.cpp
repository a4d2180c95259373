// Feeds arbitrary command streams to the standard mode's command handler, one line per line
// feed, the way its loop would. Each go line gets a small depth appended, so that every search
// ends by itself, and table sizes and thread counts stay small; the input during a search is
// at its end at once, so infinite and ponder searches end as they do when a host has gone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/command_stream.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "search/standard.h"
#include "uci/commands.h"
#include "uci/options.h"
#include "uci/words.h"

namespace {

constexpr std::size_t line_capacity = 65535;
constexpr std::size_t go_room = 32;

char line[line_capacity + go_room];
Bitboard position;

void Fresh_Standard_Engine() {
  Helpers_Set(1);  // the last input's helpers end before the table goes
  Fresh_Engine(position);
  engine_options = Engine_Options{.elo = engine_options.elo};
}

bool Has_Word(const char* text, const char* wanted) {
  char word[64];
  while (Next_Word(text, word, sizeof word))
    if (Same_Text_Any_Case(word, wanted)) return true;
  return false;
}

void Prepare(std::size_t length) {
  line[length] = 0;
  length = std::strlen(line);
  const char* at = line;
  char first[16];
  if (!Next_Word(at, first, sizeof first)) return;
  if (!std::strcmp(first, "go")) {
    const unsigned depth = unsigned(length) % 3 + 1;
    if (length > line_capacity - 1 - go_room) length = line_capacity - 1 - go_room;
    std::snprintf(line + length, go_room, " depth %u", depth);
  } else if (!std::strcmp(first, "setoption") && Has_Word(line, "threads")) {
    // A few threads search as many do, without a process full of them.
    if (char* value = std::strstr(line, "value")) std::snprintf(value, 8, "value %u", unsigned(length) % 4 + 1);
  } else if (!std::strcmp(first, "setoption") && Has_Word(line, "hash")) {
    // Large tables only spend the fuzzer's time allocating and clearing.
    if (char* value = std::strstr(line, "value")) std::snprintf(value, 8, "value 2");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Null_Standard_Streams();
  Select_Standard_Mode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fresh_Standard_Engine();
  std::size_t at = 0;
  while (at < size) {
    const void* feed = std::memchr(data + at, '\n', size - at);
    const std::size_t end = feed ? std::size_t(static_cast<const std::uint8_t*>(feed) - data) : size;
    const std::size_t length = end - at;
    const std::size_t start = at;
    at = end + 1;
    if (length >= line_capacity) continue;  // answered as too long by the loop
    std::memcpy(line, data + start, length);
    Prepare(length);
    if (!Handle_Standard_Command(position, line)) break;
  }
  std::fflush(stdout);
  return 0;
}

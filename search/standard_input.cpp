#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/line_reader.h"
#include "platform/output.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "search/polling.h"
#include "search/standard.h"

namespace {

char input_line[65536];

// Lines held back during a search, each ending in a line feed.
char held[1 << 16];
std::size_t held_start = 0, held_end = 0;

char* Trimmed(char* line) {
  while (*line == ' ' || *line == '\t' || *line == '\r') ++line;
  std::size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t' || line[n - 1] == '\r')) line[--n] = 0;
  return line;
}

void Hold(const char* line) {
  const std::size_t n = std::strlen(line);
  if (held_end + n + 1 > sizeof held) {
    std::memmove(held, held + held_start, held_end - held_start);
    held_end -= held_start;
    held_start = 0;
  }
  if (held_end + n + 1 > sizeof held) {
    Info_Standard_String("too much input during the search: a line was dropped");
    return;
  }
  std::memcpy(held + held_end, line, n);
  held[held_end + n] = '\n';
  held_end += n + 1;
}

void Handle_Search_Line(char* raw) {
  const char* line = Trimmed(raw);
  if (Search_Stopped() && std::strcmp(line, "quit")) {
    // The search is ending: what follows stop comes after its bestmove, as hosts that send
    // stop and isready together expect.
    if (*line) Hold(line);
  } else if (!std::strcmp(line, "stop")) {
    Stop_Search();
    shared.standard_progress.pondering = false;
  } else if (!std::strcmp(line, "ponderhit")) {
    if (shared.standard_progress.pondering) Standard_Ponderhit();
    else Info_Standard_String("ponderhit without a ponder search: ignored");
  } else if (!std::strcmp(line, "isready")) {
    Output_Write("readyok\n", 8, true);
  } else if (!std::strcmp(line, "quit")) {
    Helpers_Stop();
    Hash_Free();
    std::fflush(stdout);
    std::exit(0);
  } else if (*line) {
    Hold(line);
  }
}

// Reads one line and acts on it; false at the end of input.
bool Read_Search_Line() {
  const Read_Status status = Read_Line(input_line, sizeof input_line);
  if (status == Read_Status::end) return false;
  if (status == Read_Status::too_long) Info_Standard_String("line too long: ignored");
  else Handle_Search_Line(input_line);
  return true;
}

}  // namespace

void Standard_Poll_Input() {
  while (Input_Pending()) {
    if (!Read_Search_Line()) {
      if (shared.end_of_input_stops) Stop_Search();
      return;
    }
  }
}

void Standard_Wait_For_Stop() {
  while (!Search_Stopped() && (shared.standard_progress.pondering || shared.standard_go.infinite))
    if (!Read_Search_Line()) return;  // nobody is left to send stop
}

bool Deferred_Line_Take(char* buffer, std::size_t capacity) {
  if (held_start == held_end) return false;
  const char* begin = held + held_start;
  const std::size_t n = std::size_t(static_cast<const char*>(std::memchr(begin, '\n', held_end - held_start)) - begin);
  const std::size_t kept = n < capacity - 1 ? n : capacity - 1;
  std::memcpy(buffer, begin, kept);
  buffer[kept] = 0;
  held_start += n + 1;
  return true;
}

void Standard_Ponderhit() {
  Standard_Progress& progress = shared.standard_progress;
  progress.pondering = false;
  const Search_Limits& l = progress.on_ponderhit;
  progress.limits = l;
  shared.time_limit = l.time_limit;
  Move_Cap_Start(Wall_Reading(), l.move_cap);
  // The iteration under way is timed from here: the host's clock starts now.
  shared.iteration_start = shared.move_start = Clock_Reading();
  shared.end_of_input_stops = shared.standard_go.infinite;
}

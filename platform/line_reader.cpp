#include "platform/line_reader.h"

#include <cstdio>
#include <cstring>

#include "platform/os.h"

namespace {

char raw[1 << 16];
std::size_t raw_start = 0, raw_end = 0;
bool at_end = false;

// One read of whatever the descriptor has; false at the end of input or on an error.
bool Fill() {
  if (at_end) return false;
  if (raw_start == raw_end) raw_start = raw_end = 0;
  if (raw_end == sizeof raw) {
    std::memmove(raw, raw + raw_start, raw_end - raw_start);
    raw_end -= raw_start;
    raw_start = 0;
  }
  const std::size_t got = Os_Read_Input(raw + raw_end, sizeof raw - raw_end);
  if (got == 0) {
    at_end = true;
    return false;
  }
  raw_end += got;
  return true;
}

bool Line_Buffered() { return std::memchr(raw + raw_start, '\n', raw_end - raw_start) != nullptr; }

}  // namespace

Read_Status Read_Line(char* buffer, std::size_t capacity) {
  std::fflush(stdout);
  std::size_t length = 0;
  bool any = false, overflow = false;
  for (;;) {
    if (raw_start == raw_end && !Fill()) break;
    any = true;
    const char* begin = raw + raw_start;
    const std::size_t available = raw_end - raw_start;
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', available));
    const std::size_t take = newline ? std::size_t(newline - begin) : available;
    if (!overflow) {
      if (length + take < capacity) {
        std::memcpy(buffer + length, begin, take);
        length += take;
      } else {
        overflow = true;
      }
    }
    raw_start += take + (newline ? 1 : 0);
    if (newline) break;
  }
  buffer[overflow ? 0 : length] = 0;
  if (!any) return Read_Status::end;
  return overflow ? Read_Status::too_long : Read_Status::line;
}

bool Input_Pending() {
  if (Line_Buffered() || at_end) return true;
  // A full buffer without a line feed holds the start of a line too long to keep; only reading
  // that line makes room, and a read into no room would look like the end of input.
  if (raw_end - raw_start == sizeof raw) return true;
  if (!Os_Input_Waiting()) return false;
  Fill();
  return Line_Buffered() || at_end;
}

void Line_Reader_Reset() {
  raw_start = raw_end = 0;
  at_end = false;
}

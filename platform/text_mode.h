// Reading text as a C library's text mode does on systems whose lines end in a carriage
// return and a line feed: a return right before a feed is dropped, any other return is kept.
// Reads come in pieces, so a return at the end of a piece waits for the next one.
#pragma once
#include <cstddef>

struct Return_Filter {
  bool held = false;  // the last piece ended in a return not yet passed on
};

// Writes what in (n bytes) gives to out, which has room for n + 1 bytes; returns the count.
inline std::size_t Filter_Returns(Return_Filter& filter, const char* in, std::size_t n, char* out) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (filter.held && in[i] != '\n') out[length++] = '\r';
    filter.held = in[i] == '\r';
    if (!filter.held) out[length++] = in[i];
  }
  return length;
}

// At the end of the input: passes on a held return to out (room for 1 byte); returns the count.
inline std::size_t Filter_End(Return_Filter& filter, char* out) {
  if (!filter.held) return 0;
  filter.held = false;
  out[0] = '\r';
  return 1;
}

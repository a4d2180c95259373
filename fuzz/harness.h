// What the parser harnesses share: a failed check, the engine's output captured in memory,
// the lines of an input and the consistency of a position record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/bitboard.h"
#include "board/zobrist.h"

// A broken expectation is a finding like a crash: the input is kept and the run fails.
#define HARNESS_REQUIRE(condition, what)                                                      \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition);         \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

// The engine writes to stdout; the harness reads back what one call wrote.
class Memory_Output {
 public:
  Memory_Output() {
    stream_ = fmemopen(text_, sizeof text_ - 1, "w");
    HARNESS_REQUIRE(stream_ != nullptr, "no memory stream");
    stdout = stream_;  // the C library lets a program point its standard streams elsewhere
  }
  void Restart() {
    std::fflush(stream_);
    std::rewind(stream_);
  }
  // What was written since Restart; output past the buffer is cut, which no check needs.
  const char* Text() {
    std::fflush(stream_);
    const long length = std::ftell(stream_);
    text_[length < 0 ? 0 : length] = 0;
    return text_;
  }

 private:
  char text_[1 << 16] = {};
  FILE* stream_ = nullptr;
};

// Calls take(line, length) for every line of data up to a line feed, the last one without it.
// The line is zero-terminated in buf (capacity bytes); longer lines are cut to fit.
template <typename Take>
void For_Each_Line(const std::uint8_t* data, std::size_t size, char* buf, std::size_t capacity, Take take) {
  std::size_t at = 0;
  while (at < size) {
    const void* feed = std::memchr(data + at, '\n', size - at);
    const std::size_t end = feed ? std::size_t(static_cast<const std::uint8_t*>(feed) - data) : size;
    std::size_t length = end - at;
    if (length >= capacity) length = capacity - 1;
    std::memcpy(buf, data + at, length);
    buf[length] = 0;
    take(buf, length);
    at = end + 1;
  }
}

// Why the record is not a consistent position (sets, names, key), or nullptr.
inline const char* Position_Inconsistency(const Bitboard& p) {
  u64 white = 0, black = 0;
  for (int piece = 1; piece <= 6; ++piece) {
    if (p.white_piece[piece] & white || p.black_piece[piece] & black) return "a square in two piece sets";
    white |= p.white_piece[piece];
    black |= p.black_piece[piece];
  }
  if (p.white_piece[0] || p.black_piece[0]) return "pieces of code 0";
  if (white != p.all_white_piece || black != p.all_black_piece) return "colour set is not the union of its pieces";
  if (white & black) return "a square of both colours";
  if (p.all_piece != (white | black)) return "all_piece is not both colours";
  for (int s = 0; s < 64; ++s) {
    const u64 bit = u64(1) << s;
    const int w = p.white_name_from_coord[s], b = p.black_name_from_coord[s];
    if (w > 6 || b > 6) return "piece code above 6";
    if ((w != 0) != ((white & bit) != 0) || (w && !(p.white_piece[w] & bit))) return "white name and sets disagree";
    if ((b != 0) != ((black & bit) != 0) || (b && !(p.black_piece[b] & bit))) return "black name and sets disagree";
  }
  if (p.colour_move > 1) return "side to move not 0 or 1";
  Bitboard copy = p;
  if (Full_Hash_Key(copy) != p.hash_key) return "hash key is not the key of the position";
  return nullptr;
}

// The standard mode reads its lines as words: blanks, tabs and carriage returns separate them.
#pragma once
#include <cstring>

#include "board/types.h"

inline bool Is_Space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next word of text (moved past it) into word, false at the end of the text.
inline bool Next_Word(const char*& text, char* word, std::size_t capacity) {
  while (Is_Space(*text)) ++text;
  if (!*text) return false;
  std::size_t n = 0;
  for (; *text && !Is_Space(*text); ++text)
    if (n + 1 < capacity) word[n++] = *text;
  word[n] = 0;
  return true;
}

// A whole word of decimal digits with an optional sign, within 64 bits.
inline bool Word_To_Integer(const char* word, i64& value) {
  const char* s = word;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  if (!*s) return false;
  u64 v = 0;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9' || v > u64(INT64_MAX) / 10) return false;
    v = v * 10 + u64(*s - '0');
  }
  if (v > u64(INT64_MAX)) return false;
  value = negative ? -i64(v) : i64(v);
  return true;
}

inline bool Same_Text_Any_Case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? char(*a + 32) : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? char(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

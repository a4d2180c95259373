// Decimal text to integer, the same on both architectures.
#pragma once
#include "board/types.h"

// Leading white space, an optional sign, then digits; no digits give 0. The value saturates
// at the 64-bit range and is then cut to 32 bits, as a 64-bit library conversion would.
inline i32 Text_To_Int(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  u64 value = 0;
  bool saturated = false;
  for (; *s >= '0' && *s <= '9'; ++s) {
    const u64 digit = u64(*s - '0');
    if (value > (u64(INT64_MAX) - digit) / 10) saturated = true;
    else value = value * 10 + digit;
  }
  if (saturated) return negative ? i32(0) : i32(-1);  // INT64_MIN and INT64_MAX cut to 32 bits
  return i32(u32(negative ? 0 - value : value));
}

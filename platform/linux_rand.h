// The Linux C library's rand(): an additive feedback generator over 34 words seeded by a
// multiplicative congruential sequence, the first 310 outputs discarded. The zobrist keys
// come from its unseeded sequence (seed 1), so systems whose C library draws another one
// use this copy to build the same keys.
#pragma once
#include <cstdint>

struct Linux_Rand {
  std::uint32_t ring[34] = {};
  int next = 0;  // index of the oldest word, the one the next output replaces

  constexpr explicit Linux_Rand(std::uint32_t seed = 1) {
    std::int32_t word = std::int32_t(seed == 0 ? 1 : seed);
    ring[0] = std::uint32_t(word);
    for (int i = 1; i < 31; ++i) {
      // 16807 * word mod (2^31 - 1), by Schrage's method so nothing overflows.
      word = std::int32_t(16807 * (word % 127773) - 2836 * (word / 127773));
      if (word < 0) word += 2147483647;
      ring[i] = std::uint32_t(word);
    }
    for (int i = 31; i < 34; ++i) ring[i] = ring[i - 31];
    for (int i = 0; i < 310; ++i) Step();
  }

  constexpr std::uint32_t Step() {
    // word[k] = word[k - 31] + word[k - 3]; the ring holds the last 34 words.
    const std::uint32_t value = ring[(next + 3) % 34] + ring[(next + 31) % 34];
    ring[next] = value;
    next = (next + 1) % 34;
    return value;
  }

  constexpr int operator()() { return int(Step() >> 1); }
};

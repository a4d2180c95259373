// What the two command-stream harnesses share: a process that reads and writes nothing, and a
// fresh engine for every input.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/zobrist.h"
#include "search/hash_table.h"

// Nobody reads the engine's output; polling during a search sees the end of input at once.
inline void Null_Standard_Streams() {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  const int null_input = open("/dev/null", O_RDONLY);
  if (null_input < 0 || dup2(null_input, 0) < 0) std::abort();
  close(null_input);
}

// Each input starts as a fresh process would: no table, zero keys, the same random sequence.
inline void Fresh_Engine(Bitboard& position) {
  Hash_Free();
  hash_age = 0;
  std::memset(zobrist_piece, 0, sizeof zobrist_piece);
  std::srand(1);
  History_Reset();
  game_ply = 0;
  Clear_Position(position);
}

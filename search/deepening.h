// Iterative deepening with the time budget: one call per `go`.
#pragma once
#include "board/bitboard.h"

struct Search_Limits {
  double budget;      // seconds one iteration may take before deepening stops; -1: none
  double time_limit;  // hard limit of one iteration; not above 0: none
  double move_cap;    // wall time the whole move may take, from the go line; negative: none
  u8 max_depth;       // 0: no iteration
};

Search_Limits Plan_Search(int white_to_move, u8 depth, u8 movestogo, u8 infinite, double wtime, double btime,
                          double winc, double binc, double movetime);

// The root's material, key and path, and the counters, as every search starts them.
void Search_Start(Bitboard& position);

void Test_Deepening(Bitboard& position, u8 depth, u8 movestogo, u8 infinite, double wtime, double btime, double winc,
                    double binc, double movetime);

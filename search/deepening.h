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

struct Search_Thread;

// The root's material and key, the shared record's stop flag and game, and the main thread
// set on the position, as every search starts them.
Search_Thread& Search_Start(Bitboard& position);
// A thread's copy of the root position, its path and poll counter.
void Thread_Start(Search_Thread& t, const Bitboard& position);

void Test_Deepening(Bitboard& position, u8 depth, u8 movestogo, u8 infinite, double wtime, double btime, double winc,
                    double binc, double movetime);

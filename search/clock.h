// Processor-time clock of the process, in microseconds, and the hard time limit; the cap on a
// whole move on the wall clock. The readings and limits live in the shared record.
#pragma once
#include "board/types.h"
#include "search/shared.h"

// A 64-bit reading: the 32-bit library clock would wrap after about 36 minutes.
i64 Clock_Reading();
void Read_Clock();
double Elapsed_Seconds();

// Hosts count their clocks in wall time, and on a busy machine the process gets less processor
// time than wall time passes, so the cap on a whole move is a wall-clock deadline. The cap runs
// from start (a wall reading); a negative cap sets none.
void Move_Cap_Start(i64 start, double seconds);
i64 Wall_Reading();
inline bool Move_Cap_Reached() { return shared.move_deadline >= 0 && Wall_Reading() >= shared.move_deadline; }

// Since the go line, for the time field of the strict output.
i64 Milliseconds_Since_Go();

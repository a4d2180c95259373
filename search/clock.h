// Processor-time clock of the process, in microseconds, and the hard time limit.
#pragma once
#include "board/types.h"

extern i64 iteration_start;
extern i64 clock_now;
extern double time_limit;

// A 64-bit reading: the 32-bit library clock would wrap after about 36 minutes.
i64 Clock_Reading();
void Read_Clock();
double Elapsed_Seconds();

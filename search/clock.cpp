#include "search/clock.h"

#include <ctime>

i64 iteration_start = 0;
i64 clock_now = 0;
double time_limit = -30;

i64 Clock_Reading() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return i64(t.tv_sec) * 1000000 + i64(t.tv_nsec) / 1000;
}

void Read_Clock() { clock_now = Clock_Reading(); }

double Elapsed_Seconds() {
  const double seconds = double(clock_now - iteration_start) / 1000000.0;
  return seconds < 0.01 ? 0.01 : seconds;
}

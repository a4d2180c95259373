/*
 * Times iterations in processor time and the whole move in wall time, both in microseconds.
 */
#include "search/clock.h"

#include "platform/os.h"
#include "search/polling.h"

i64 iteration_start = 0;
i64 clock_now = 0;
double time_limit = -30;

i64 move_deadline = -1;

i64 Clock_Reading() { return Os_Process_Microseconds(); }

void Read_Clock() { clock_now = Clock_Reading(); }

double Elapsed_Seconds() {
  const double seconds = double(clock_now - iteration_start) / 1000000.0;
  // The floor keeps the nodes-per-second division in Deepen finite.
  return seconds < 0.01 ? 0.01 : seconds;
}

i64 Wall_Reading() { return Os_Wall_Microseconds(); }

i64 go_wall_reading = 0;

i64 Milliseconds_Since_Go() { return (Wall_Reading() - go_wall_reading) / 1000; }

void Move_Cap_Start(i64 start, double seconds) {
  // A cap of 0 gives a deadline already reached at start.
  move_deadline = seconds < 0 ? -1 : start + i64(seconds * 1000000.0);
  Limit_Checks_Update();
}


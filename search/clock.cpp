#include "search/clock.h"

#include "platform/os.h"
#include "platform/workers.h"
#include "search/polling.h"

i64 Clock_Reading() { return shared.thread_clock ? Os_Thread_Microseconds() : Os_Process_Microseconds(); }

void Read_Clock() { shared.clock_now = Clock_Reading(); }

double Elapsed_Seconds() {
  const double seconds = double(shared.clock_now - shared.iteration_start) / 1000000.0;
  return seconds < 0.01 ? 0.01 : seconds;
}

i64 Wall_Reading() { return Os_Wall_Microseconds(); }

i64 Milliseconds_Since_Go() { return (Wall_Reading() - shared.go_wall_reading) / 1000; }

void Move_Cap_Start(i64 start, double seconds) {
  shared.move_deadline = seconds < 0 ? -1 : start + i64(seconds * 1000000.0);
  Limit_Checks_Update();
}

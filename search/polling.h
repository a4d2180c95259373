// Looking at standard input and the clock from inside the search.
#pragma once
#include "search/clock.h"
#include "search/state.h"

// Whether the end of input ends the running search as stop does: set for a search that
// nothing but the host can end (go infinite without a depth).
extern bool end_of_input_stops;

void Poll_Input_And_Clock();

// Runs at horizon nodes; only every 50001st of them reads input and the clock. That can be
// half a second apart, too coarse for a deadline on the wall clock, which is also looked at
// every 1024th: a clock read of a few tens of nanoseconds, and only when a cap is set. Not at
// the count of 0, the search's first horizon node, so that a deadline already passed (movetime
// 0) still lets the first iteration run: whole where it has fewer than 1024 horizon nodes.
// The standard mode checks its node limit and writes its progress on the same beat, and more
// often under a node limit.
extern bool limits_checked;
extern u16 limit_check_mask;
void Check_Limits();
// Sets the two; Move_Cap_Start calls it, after the standard mode's limits are set.
void Limit_Checks_Update();

inline void Poll_Step() {
  if (poll_counter > 50000) {
    Poll_Input_And_Clock();
    poll_counter = 0;
  } else if ((poll_counter & limit_check_mask) == 0 && poll_counter != 0 && limits_checked) {
    Check_Limits();
  }
  ++poll_counter;
}

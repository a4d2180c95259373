// Looking at standard input and the clock from inside the search.
#pragma once
#include "search/state.h"

// Whether the end of input ends the running search as stop does: set for a search that
// nothing but the host can end (go infinite without a depth).
extern bool end_of_input_stops;

void Poll_Input_And_Clock();

// Runs at horizon nodes; only every 50001st of them reads input and the clock.
inline void Poll_Step() {
  if (poll_counter > 50000) {
    Poll_Input_And_Clock();
    poll_counter = 0;
  }
  ++poll_counter;
}

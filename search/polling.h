// Looking at standard input and the clock from inside the search.
#pragma once
#include "search/state.h"

void Poll_Input_And_Clock();

// Runs at horizon nodes; only every 50001st of them reads input and the clock.
inline void Poll_Step() {
  if (poll_counter > 50000) {
    Poll_Input_And_Clock();
    poll_counter = 0;
  }
  ++poll_counter;
}

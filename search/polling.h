// Looking at standard input and the clock from inside the search.
#pragma once
#include "search/clock.h"
#include "search/shared.h"
#include "search/thread.h"

// Out of line, as the rare paths they are: the search around them stays lean.
[[gnu::noinline, gnu::cold]] void Poll_Input_And_Clock(Search_Thread& t);

// Runs at horizon nodes; only every 50001st of them reads input and the clock. That can be
// half a second apart, too coarse for a deadline on the wall clock, which is also looked at
// every 1024th: a clock read of a few tens of nanoseconds, and only when a cap is set. Not at
// the count of 0, the search's first horizon node, so that a deadline already passed (movetime
// 0) still lets the first iteration run: whole where it has fewer than 1024 horizon nodes.
// The standard mode checks its node limit and writes its progress on the same beat, and more
// often under a node limit.
[[gnu::noinline, gnu::cold]] void Check_Limits(Search_Thread& t);
// Sets the shared record's two settings; Move_Cap_Start calls it, after the standard mode's
// limits are set.
void Limit_Checks_Update();

inline void Poll_Step(Search_Thread& t) {
  if (t.poll_counter > 50000) {
    Poll_Input_And_Clock(t);
    t.poll_counter = 0;
  } else if ((t.poll_counter & shared.limit_check_mask.load(std::memory_order_relaxed)) == 0 && t.poll_counter != 0 &&
             shared.limits_checked.load(std::memory_order_relaxed)) {
    Check_Limits(t);
  }
  ++t.poll_counter;
}

#include "search/polling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/clock.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "platform/line_reader.h"
#include "search/standard.h"

void Limit_Checks_Update() {
  const bool standard = shared.standard_mode;
  shared.limits_checked.store(shared.move_deadline >= 0 || standard, std::memory_order_relaxed);
  // 64 horizon nodes between looks keep a node limit within a few hundred nodes.
  shared.limit_check_mask.store(standard && shared.standard_go.nodes ? 63 : 1023, std::memory_order_relaxed);
}

void Check_Limits(Search_Thread& t) {
  if (!Is_Main(t)) return Publish_Nodes(t);
  if (Move_Cap_Reached()) Stop_Search();
  if (!shared.standard_mode) return;
  // With helpers the main thread reads input on this beat too: a stop reaches every thread
  // within a few milliseconds.
  if (Helpers_Running()) Standard_Poll_Input();
  if (shared.standard_go.nodes && Nodes_Since_Go() >= shared.standard_go.nodes) Stop_Search();
  // Hosts show the counts as they grow: about twice a second.
  if (Wall_Reading() - shared.standard_progress.last_report >= 500000) Info_Standard_Progress();
}

namespace {
char search_input_line[65536];
}

void Poll_Input_And_Clock(Search_Thread& t) {
  if (!Is_Main(t)) return Publish_Nodes(t);
  if (shared.standard_mode) {
    Standard_Poll_Input();
  } else if (Input_Pending()) {
    const Read_Status status = Read_Line(search_input_line, 65535);
    if (status == Read_Status::line) {
      if (std::strcmp(search_input_line, "quit") == 0) {
        Hash_Free();
        std::fflush(stdout);
        std::exit(1);
      }
      if (std::strcmp(search_input_line, "stop") == 0) Stop_Search();
    } else if (status == Read_Status::end && shared.end_of_input_stops) {
      Stop_Search();
    }
  }
  Read_Clock();
  if (shared.time_limit > 0 && Elapsed_Seconds() > shared.time_limit) Stop_Search();
  if (Move_Cap_Reached()) Stop_Search();
}

/*
 * Turns host input, elapsed time and node counts into stop_search, the flag that ends a running
 * search. Poll_Step in the header runs the full poll rarely and the cheaper Check_Limits more
 * often, on the beat that Limit_Checks_Update sets.
 */
#include "search/polling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/clock.h"
#include "search/hash_table.h"
#include "platform/line_reader.h"
#include "search/standard.h"

bool end_of_input_stops = false;
bool limits_checked = false;
u16 limit_check_mask = 1023;

// Must run again when the deadline or the node limit changes, or Poll_Step keeps the old beat. A
// mask of 63 lets counts 64, 128 and 192 through.
void Limit_Checks_Update() {
  limits_checked = move_deadline >= 0 || standard_mode;
  // 64 horizon nodes between looks keep a node limit within a few hundred nodes.
  limit_check_mask = standard_mode && standard_go.nodes ? 63 : 1023;
}

void Check_Limits() {
  if (Move_Cap_Reached()) stop_search = 1;
  if (!standard_mode) return;
  if (standard_go.nodes && Nodes_Since_Go() >= standard_go.nodes) stop_search = 1;
  // Hosts show the counts as they grow: about twice a second.
  if (Wall_Reading() - standard_progress.last_report >= 500000) Info_Standard_Progress();
}

namespace {
char search_input_line[65536];
}

void Poll_Input_And_Clock() {
  // The standard mode reads its own lines; the clock checks below serve both modes.
  if (standard_mode) {
    Standard_Poll_Input();
  } else if (Input_Pending()) {
    const Read_Status status = Read_Line(search_input_line, 65535);
    if (status == Read_Status::line) {
      if (std::strcmp(search_input_line, "quit") == 0) {
        Hash_Free();
        std::fflush(stdout);
        std::exit(1);
      }
      if (std::strcmp(search_input_line, "stop") == 0) stop_search = 1;
    } else if (status == Read_Status::end && end_of_input_stops) {
      stop_search = 1;
    }
  }
  Read_Clock();
  if (time_limit > 0 && Elapsed_Seconds() > time_limit) stop_search = 1;
  if (Move_Cap_Reached()) stop_search = 1;
}

#include "search/polling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/clock.h"
#include "search/hash_table.h"
#include "platform/line_reader.h"

bool end_of_input_stops = false;

namespace {
char search_input_line[65536];
}

void Poll_Input_And_Clock() {
  if (Input_Pending()) {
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

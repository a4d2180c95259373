// The standard mode's options, as `uci` lists them and `setoption` sets them.
#pragma once
#include "board/types.h"

struct Engine_Options {
  int hash = 16;  // megabytes, as hosts expect
  int multipv = 1;
  bool ponder = false;
  bool limit_strength = false;
  int elo;
  int move_overhead = 0;  // milliseconds; the search keeps its own reserve besides
};
extern Engine_Options engine_options;

void Print_Options();
// The whole line, "setoption" included; a bad one is answered with an info string.
void Setoption_Command(const char* line);

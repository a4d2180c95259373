/*
 * Holds killers and lines by ply; a cleared killer is 0.
 */
#include "search/ordering.h"

Move killer_1[MAX_PLY];
Move killer_2[MAX_PLY];
Move current_line[MAX_PLY];
PV_line best_line;

void Killers_Clear() {
  for (int i = 0; i < MAX_PLY; ++i) killer_1[i] = killer_2[i] = 0;
}

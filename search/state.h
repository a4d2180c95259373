// Counters and flags shared by the search routines.
#pragma once
#include "board/types.h"

extern u64 node_count;
extern u64 root_node_count;
extern u8 stop_search;
extern u16 poll_counter;
extern u8 best_from;
extern u8 best_to;

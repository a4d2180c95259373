/*
 * Gives the globals declared in state.h their single definition, all starting at zero.
 */
#include "search/state.h"

u64 node_count = 0;
u64 root_node_count = 0;
u8 stop_search = 0;
u16 poll_counter = 0;
u8 best_from = 0;
u8 best_to = 0;

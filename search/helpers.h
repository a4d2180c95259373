// The helper threads of a threaded search: each searches the main thread's root on its own
// record with its own schedule of depths; they share the table and stop with the main thread.
// Everything here is called by the main thread.
#pragma once
#include "board/bitboard.h"
#include "board/move.h"
#include "search/standard.h"
#include "search/thread.h"

// The Threads option: the main thread and threads - 1 helpers, made now (between searches).
void Helpers_Set(int threads);
int Helper_Count();
// The order of helper h (1 and up) among the moves after the first; no two helpers share one,
// and none has the main thread's.
Sibling_Order Helper_Order(int h);
// Starts the helpers on the root with the root moves the main thread searches, up to a depth.
void Helpers_Start(const Bitboard& root, const MoveList& moves, u8 max_depth);
// Raises the stop flag and waits for the helpers; nothing when none runs.
void Helpers_Stop();
// Raises the stop flag and lets the helpers unwind on their own: the bestmove need not wait
// for them, and a helper that waits for a processor would delay it. Whatever next touches
// the table or the shared record waits first (Helpers_Wait).
void Helpers_Release();
void Helpers_Wait();
bool Helpers_Running();
// The best of the helpers' root lines, each of an iteration it finished or of one under way,
// when one is to be played in place of ours (Better_Root_Line). False when none is.
bool Helper_Better_Line(const Root_Line& ours, int white, Root_Line& line);
// The helpers' nodes since the counts were cleared, as they last published them.
u64 Helper_Nodes();
void Helpers_Clear_Counts();
// A helper's count, for the main thread to read: on the beats where the main thread polls.
inline void Publish_Nodes(Search_Thread& t) {
  t.nodes_published.store(t.nodes_done + t.root_node_count + t.node_count, std::memory_order_relaxed);
}

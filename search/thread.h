// What one search thread owns. The search routines take this record where they took the
// position, its first member: the pointer they pass is the same.
#pragma once
#include <atomic>
#include <cstddef>

#include "board/bitboard.h"
#include "board/move.h"
#include "eval/pawn_cache.h"
#include "search/pv_line.h"
#include "search/root_line.h"

// The order in which a thread searches the moves after the first at the root and on the line's
// nodes, and the late moves (those searched reduced) of deep nodes elsewhere. Threads at one
// depth that start from different ends and offsets of the list meet moves the others have
// stored, instead of searching the same moves side by side. The main thread keeps the default
// mode's order: not reversed, offset 0.
struct Sibling_Order {
  bool reversed = false;
  u16 offset = 0;  // where the order starts, in 1024ths of the list
};

// Where the i-th move searched (i >= first) stands in a list of count moves in this order;
// the moves before first keep their places.
inline int Sibling_Slot(const Sibling_Order& o, int i, int count, int first = 1) {
  const int n = count - first, j = i - first;
  return first + ((o.reversed ? n - 1 - j : j) + o.offset * n / 1024) % n;
}

struct Search_Thread {
  Bitboard position;
  u64 node_count;               // nodes below the root in this iteration (or line)
  u64 root_node_count;          // root moves made in it
  u16 poll_counter;             // horizon nodes since input and the clock were last looked at
  u8 best_from, best_to;        // squares of the root's best move so far
  bool root_best_found;         // the last root search adopted a move searched to the end
  int index;                    // 0: the main thread, which alone reads input and writes output
  Sibling_Order order;
  Move killer_1[MAX_PLY];
  Move killer_2[MAX_PLY];
  Move current_line[MAX_PLY];   // the moves of the path being searched, on a line's nodes
  PV_line best_line;
  u64 search_path_keys[MAX_PLY];  // the keys of the path, slot 0 the root's
  eval_detail::Pawn_Cache pawn_cache;
  u64 nodes_done;                    // a helper's nodes of the iterations it has finished
  std::atomic<u64> nodes_published;  // a helper's count since go, as the main thread may read it
  Published_Line* published;         // where a helper shows its best root line; none for the main thread
};
static_assert(offsetof(Search_Thread, position) == 0, "the routines pass the record as the position");

// The thread that runs every search of the default mode and leads those of the standard one.
extern Search_Thread main_thread;

inline bool Is_Main(const Search_Thread& t) { return t.index == 0; }

// Every slot its own number: no two slots match before the search writes them.
inline void Path_Keys_Reset(Search_Thread& t) {
  for (int i = 0; i < MAX_PLY; ++i) t.search_path_keys[i] = u64(i);
}

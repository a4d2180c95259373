// What the search threads share: the stop flag, the clock and limits of the current go, the
// game before the root and what the standard mode asks. The transposition table is the
// process's one table (search/hash_table.h). Only the main thread writes this record during
// a search; the others read the stop flag and the two limit-check settings.
#pragma once
#include <atomic>

#include "board/types.h"
#include "board/zobrist.h"
#include "search/standard_go.h"

struct Shared_Search {
  std::atomic<u8> stop_search{0};  // 1: every thread unwinds and the deepening ends
  std::atomic<int> main_depth{0};  // the depth the main thread searches, which helpers join

  // The clock of the current go. Processor microseconds of the process but for the wall
  // readings; only the main thread looks at them.
  i64 go_wall_reading = 0;   // the wall reading at the go line, for the time fields
  i64 iteration_start = 0;
  i64 move_start = 0;        // the go line's reading, or the ponderhit's: a threaded search's time
  i64 clock_now = 0;
  double time_limit = -30;   // hard limit of one iteration in seconds; not above 0: none
  i64 move_deadline = -1;    // wall microseconds; negative: no cap
  bool thread_clock = false;  // with helpers the clock counts the main thread's time alone

  // Whether the end of input ends the running search as stop does: set for a search that
  // nothing but the host can end.
  bool end_of_input_stops = false;
  // Whether horizon nodes look at the limits between full polls, and how often (a mask of the
  // poll counter). Read by every thread; the main thread changes them on ponderhit.
  std::atomic<bool> limits_checked{false};
  std::atomic<u16> limit_check_mask{1023};

  // The keys of the game up to the root, as the position command stored them.
  const u64* game_history = ::game_history;
  u16 game_ply = 0;

  // Chosen at start-up (--strict-uci, or the program built as `tavrik`), never during a search.
  bool standard_mode = false;
  Standard_Go standard_go;              // the go being searched, set before the search starts
  Standard_Progress standard_progress;
};

extern Shared_Search shared;

inline bool Search_Stopped() { return shared.stop_search.load(std::memory_order_relaxed) == 1; }
inline void Stop_Search() { shared.stop_search.store(1, std::memory_order_relaxed); }

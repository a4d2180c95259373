#include "search/helpers.h"

#include "platform/workers.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/shared.h"

namespace {

bool running = false;  // started and not yet waited for

// What the helpers search, set before they start; the pool's lock orders the writes.
struct Helper_Root {
  Bitboard position;
  MoveList moves;
  u8 max_depth;
};
Helper_Root root;

struct Helper {
  Search_Thread thread;
  Published_Line best;  // its best root line of the deepest iteration it has got into
};
Helper* helpers = nullptr;  // helper i is helpers[i - 1]
int helper_count = 0;

// A helper searches the main thread's depth, or the next one once it has finished that, with
// the root moves in its own order: the threads split each depth's moves between them through
// the table, and a helper ahead leaves the main thread the depth it will search next.
template <Color Us>
void Helper_Deepen(Search_Thread& t) {
  MoveList sorted = root.moves;
  Sort_Captures(sorted);
  MoveList ordered = sorted;
  for (int i = 1; i < sorted.count; ++i) {
    const int from = Sibling_Slot(t.order, i, sorted.count);
    ordered.move[i] = sorted.move[from];
    ordered.value[i] = sorted.value[from];
  }
  // The helper's own order stands: no capture is sorted ahead of it again.
  ordered.capture_count = 0;
  for (int last = 0; !Search_Stopped();) {
    int d = shared.main_depth.load(std::memory_order_relaxed);
    if (d <= last) d = last + 1;
    if (d > root.max_depth || d >= 51) break;
    // Each depth starts from that order: the root search moves its stored move to the front.
    MoveList list = ordered;
    Root_Search<Us, true>(t, list, u8(d));
    t.nodes_done += t.root_node_count + t.node_count;
    t.root_node_count = t.node_count = 0;
    Publish_Nodes(t);
    last = d;
  }
}

void Helper_Job(int index) {
  Search_Thread& t = helpers[index - 1].thread;
  Thread_Start(t, root.position);
  if (t.position.colour_move) Helper_Deepen<WHITE>(t);
  else Helper_Deepen<BLACK>(t);
}

}  // namespace

// Helpers in pairs, one forward and one reversed, each pair from its own offset: halfway, then
// a quarter, three quarters and so on (the bits of the pair's number reversed), so that any
// number of threads spread evenly. Starting halfway did better than from the list's end.
Sibling_Order Helper_Order(int h) {
  Sibling_Order o;
  o.reversed = h % 2 == 0;
  int pair = (h + 1) / 2;
  for (int bit = 512; pair; pair >>= 1, bit >>= 1)
    if (pair & 1) o.offset = u16(o.offset + bit);
  return o;
}

void Helpers_Set(int threads) {
  const int wanted = threads - 1 < 0 ? 0 : threads - 1 > max_workers ? max_workers : threads - 1;
  if (wanted == helper_count) return;
  Helpers_Stop();
  Os_Workers_Resize(0);
  delete[] helpers;
  helpers = nullptr;
  helper_count = 0;
  if (wanted == 0) return;
  Os_Workers_Resize(wanted);
  helper_count = Os_Workers();
  helpers = new Helper[helper_count]();
  for (int i = 0; i < helper_count; ++i) {
    helpers[i].thread.index = i + 1;
    helpers[i].thread.order = Helper_Order(i + 1);
    helpers[i].thread.published = &helpers[i].best;
  }
}

int Helper_Count() { return helper_count; }

void Helpers_Start(const Bitboard& position, const MoveList& moves, u8 max_depth) {
  Helpers_Wait();
  root.position = position;
  root.moves = moves;
  root.max_depth = max_depth;
  for (int i = 0; i < helper_count; ++i) {
    Search_Thread& t = helpers[i].thread;
    t.nodes_done = t.root_node_count = t.node_count = 0;
    helpers[i].best.sequence.store(0, std::memory_order_relaxed);
  }
  running = true;
  Os_Workers_Run(Helper_Job);
}

void Helpers_Release() {
  if (running) Stop_Search();
}

void Helpers_Wait() {
  if (!running) return;
  Os_Workers_Wait();
  running = false;
}

void Helpers_Stop() {
  Helpers_Release();
  Helpers_Wait();
}

bool Helpers_Running() { return running; }

bool Helper_Better_Line(const Root_Line& ours, int white, Root_Line& line) {
  bool better = false;
  Root_Line best = ours, r;
  for (int i = 0; i < helper_count; ++i) {
    if (!Read_Published_Line(helpers[i].best, r) || !Better_Root_Line(r, best, white)) continue;
    best = line = r;
    better = true;
  }
  return better;
}

void Helpers_Clear_Counts() {
  for (int i = 0; i < helper_count; ++i) helpers[i].thread.nodes_published.store(0, std::memory_order_relaxed);
}

u64 Helper_Nodes() {
  u64 sum = 0;
  for (int i = 0; i < helper_count; ++i) sum += helpers[i].thread.nodes_published.load(std::memory_order_relaxed);
  return sum;
}

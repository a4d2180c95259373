#include "search/helpers.h"

#include "platform/workers.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/root.h"
#include "search/shared.h"

namespace {

Search_Thread* helpers = nullptr;  // helper i is helpers[i - 1]
int helper_count = 0;
bool running = false;  // started and not yet waited for

// What the helpers search, set before they start; the pool's lock orders the writes.
struct Helper_Root {
  Bitboard position;
  MoveList moves;
  u8 max_depth;
};
Helper_Root root;

// As shared-table searches stagger their helpers: helper i searches a depth or skips it by its
// own phase and period, so the threads spread over neighbouring depths and fill the table
// ahead of the main thread.
constexpr int skip_size[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int skip_phase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool Skips(int index, int depth) {
  const int i = (index - 1) % 20;
  return (depth + skip_phase[i]) / skip_size[i] % 2 != 0;
}

template <Color Us>
void Helper_Deepen(Search_Thread& t) {
  MoveList list = root.moves;
  for (int d = 1; d <= root.max_depth && d < 51 && !Search_Stopped(); ++d) {
    if (Skips(t.index, d)) continue;
    Root_Search<Us, true>(t, list, u8(d));
    t.nodes_done += t.root_node_count + t.node_count;
    t.root_node_count = t.node_count = 0;
    Publish_Nodes(t);
  }
}

void Helper_Job(int index) {
  Search_Thread& t = helpers[index - 1];
  Thread_Start(t, root.position);
  if (t.position.colour_move) Helper_Deepen<WHITE>(t);
  else Helper_Deepen<BLACK>(t);
}

}  // namespace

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
  helpers = new Search_Thread[helper_count]();
  for (int i = 0; i < helper_count; ++i) helpers[i].index = i + 1;
}

int Helper_Count() { return helper_count; }

void Helpers_Start(const Bitboard& position, const MoveList& moves, u8 max_depth) {
  Helpers_Wait();
  root.position = position;
  root.moves = moves;
  root.max_depth = max_depth;
  for (int i = 0; i < helper_count; ++i) {
    Search_Thread& t = helpers[i];
    t.nodes_done = t.root_node_count = t.node_count = 0;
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

void Helpers_Clear_Counts() {
  for (int i = 0; i < helper_count; ++i) helpers[i].nodes_published.store(0, std::memory_order_relaxed);
}

u64 Helper_Nodes() {
  u64 sum = 0;
  for (int i = 0; i < helper_count; ++i) sum += helpers[i].nodes_published.load(std::memory_order_relaxed);
  return sum;
}

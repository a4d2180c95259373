// The bench: a fixed set of positions searched to a fixed depth through the command handlers,
// exactly as `ucinewgame`, `position` and `go depth` lines would. It prints the node count of
// each search, their total and the speed; the total is the behaviour signature of the search,
// so any change to the tree it walks changes it. Both tavrik-bench and `tavrik64 bench` run it.
#pragma once

constexpr int default_bench_depth = 9;
// Megabytes of the transposition table; the engine's default unless a second argument asks
// for the sizes GUIs set, where the table no longer fits the processor's caches.
constexpr int default_bench_hash = 1;

struct Bench_Settings {
  int depth = default_bench_depth;
  int hash = default_bench_hash;
  bool valid = true;
};

// The settings the bench arguments ask for ([DEPTH [HASH]]): DEPTH 1 to 50, HASH 1 to 1024
// megabytes. Not valid when there are more than two, or one is not such a number.
Bench_Settings Bench_Arguments(int count, const char* const* arguments);

// What the bench arguments may be, after the program's own words ("tavrik-bench").
void Print_Bench_Usage(const char* program);

// Runs the bench and prints its lines; the exit status: 0, 1 when the engine wrote a
// diagnostic, 2 when its output could not be captured.
int Run_Bench(int depth, int hash = default_bench_hash);

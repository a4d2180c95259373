// The bench: a fixed set of positions searched to a fixed depth through the command handlers,
// exactly as `ucinewgame`, `position` and `go depth` lines would. It prints the node count of
// each search, their total and the speed; the total is the behaviour signature of the search,
// so any change to the tree it walks changes it. Both tavrik-bench and `tavrik64 bench` run it.
#pragma once

constexpr int default_bench_depth = 9;

// The depth an argument asks for (the default when there is none), or 0 when it is not a
// number from 1 to 50.
int Bench_Depth(const char* text);

// Runs the bench and prints its lines; the exit status: 0, 1 when the engine wrote a
// diagnostic, 2 when its output could not be captured.
int Run_Bench(int depth);

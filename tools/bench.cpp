// tavrik-bench [DEPTH]: the engine's bench on its own (see uci/bench.h).
#include <cstdio>

#include "platform/os.h"
#include "uci/bench.h"

int main(int argc, char** argv) {
  Os_Binary_Output();
  const int depth = Bench_Depth(argc > 1 ? argv[1] : nullptr);
  if (argc > 2 || depth == 0) {
    std::fprintf(stderr, "usage: tavrik-bench [DEPTH 1..50, default %d]\n", default_bench_depth);
    return 2;
  }
  return Run_Bench(depth);
}

// tavrik-bench [DEPTH [HASH]]: the engine's bench on its own (see uci/bench.h).
#include "platform/os.h"
#include "uci/bench.h"

int main(int argc, char** argv) {
  Os_Binary_Output();
  const Bench_Settings s = Bench_Arguments(argc - 1, argv + 1);
  if (!s.valid) {
    Print_Bench_Usage("tavrik-bench");
    return 2;
  }
  return Run_Bench(s.depth, s.hash);
}

// tavrik64 / tavrik32: a UCI engine on standard input and output. The arguments are for what
// a GUI's engine dialog or a test framework passes; the UCI session itself takes none.
#include <cstdio>
#include <cstring>

#include "platform/os.h"
#include "platform/output.h"
#include "uci/bench.h"
#include "uci/commands.h"

namespace {

const char usage[] =
    "usage: %s [--strict-uci] | %s bench [DEPTH] | %s --help\n"
    "A UCI chess engine: a GUI starts it and talks UCI on standard input and output.\n"
    "  --strict-uci   write every line in the standard form: one blank between words,\n"
    "                 no empty lines, a time field on info lines with a score, mates in\n"
    "                 moves; for GUIs that read no other (ChessX, Scid)\n"
    "  bench [DEPTH]  search the bench positions to DEPTH (1 to 50, default %d), print\n"
    "                 the node total and the speed, and exit\n"
    "  --help         print this text and exit\n";

bool Digits(const char* s) { return *s && std::strspn(s, "0123456789") == std::strlen(s); }

}  // namespace

int main(int argc, char** argv) {
  Os_Binary_Output();
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  const char* name = argc > 0 && argv[0][0] ? argv[0] : "tavrik";
  for (const char* s = name; *s; ++s)
    if (*s == '/' || *s == '\\') name = s + 1;
  bool bench = false;
  const char* bench_depth = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      std::printf(usage, name, name, name, default_bench_depth);
      return 0;
    } else if (!std::strcmp(arg, "--strict-uci")) {
      output_strict_lines = true;
    } else if (!std::strcmp(arg, "bench") && !bench) {
      bench = true;
      if (i + 1 < argc && Digits(argv[i + 1])) bench_depth = argv[++i];
    } else {
      std::fprintf(stderr, "WARNING ! unknown argument ignored: %s\n", arg);
    }
  }
  if (bench) {
    const int depth = Bench_Depth(bench_depth);
    if (depth == 0) {
      std::fprintf(stderr, "WARNING ! bench depth must be 1 to 50: %s\n", bench_depth);
      return 2;
    }
    return Run_Bench(depth);
  }
  const int status = Command_Loop();
  std::fflush(stdout);
  return status;
}

// tavrik64 / tavrik32, and tavrik in the standard mode: a UCI engine on standard input and
// output. The arguments are for what a GUI's engine dialog or a test framework passes.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os.h"
#include "tavrik_version.h"
#include "platform/output.h"
#include "uci/bench.h"
#include "uci/commands.h"

namespace {

// As `uci` names the engine (uci/loop.cpp); the process checks hold the two equal.
const char id_name[] = TAVRIK_ID_NAME;

const char usage[] =
    "usage: %s [--strict-uci] | %s bench [DEPTH [HASH]] | %s --help | %s --version\n"
    "A UCI chess engine: a GUI starts it and talks UCI on standard input and output.\n"
    "  --strict-uci   the standard mode (the program tavrik starts in it): the protocol's\n"
    "                 options (Hash, MultiPV, Ponder, UCI_LimitStrength, UCI_Elo, Move\n"
    "                 Overhead, Clear Hash), go with nodes, mate, ponder and searchmoves,\n"
    "                 and every line in the standard form\n"
    "  bench [DEPTH [HASH]]\n"
    "                 search the bench positions to DEPTH (1 to 50, default %d) with a\n"
    "                 table of HASH megabytes (1 to 1024, default 1), print the node\n"
    "                 total and the speed, and exit\n"
    "  --help         print this text and exit\n"
    "  --version      print the release and the engine's name, and exit\n";

}  // namespace

int main(int argc, char** argv) {
  Os_Binary_Output();
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  const char* name = argc > 0 && argv[0][0] ? argv[0] : "tavrik";
  for (const char* s = name; *s; ++s)
    if (*s == '/' || *s == '\\') name = s + 1;
#ifdef TAVRIK_STANDARD_PROGRAM
  bool standard = true;
#else
  bool standard = false;
#endif
  bool bench = false;
  int bench_first = 0, bench_count = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      std::printf(usage, name, name, name, name, default_bench_depth);
      return 0;
    } else if (!std::strcmp(arg, "--version")) {
      std::printf("Tavrik %s (id name %s)\n", TAVRIK_VERSION, id_name);
      return 0;
    } else if (!std::strcmp(arg, "--strict-uci")) {
      standard = true;
    } else if (!std::strcmp(arg, "bench") && !bench) {
      // Every word after it that is not an option is the bench's, good or bad ("-3" too).
      bench = true;
      bench_first = i + 1;
      while (i + 1 < argc && (argv[i + 1][0] != '-' || std::isdigit(u8(argv[i + 1][1])))) ++i, ++bench_count;
    } else {
      std::fprintf(stderr, "WARNING ! unknown argument ignored: %s\n", arg);
    }
  }
  if (bench) {
    const Bench_Settings s = Bench_Arguments(bench_count, argv + bench_first);
    if (!s.valid) {
      const std::string words = std::string(name) + " bench";
      Print_Bench_Usage(words.c_str());
      return 2;
    }
    return Run_Bench(s.depth, s.hash);
  }
  if (standard) Select_Standard_Mode();
  const int status = Command_Loop();
  std::fflush(stdout);
  return status;
}

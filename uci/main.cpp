#include <cstdio>

#include "uci/commands.h"

int main() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  const int status = Command_Loop();
  std::fflush(stdout);
  return status;
}

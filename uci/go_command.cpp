#include <cstdio>
#include <cstring>

#include "board/text.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "uci/commands.h"

namespace {

// Splits on blanks only; a run of blanks is one separator.
const char* Next_Token(char*& at) {
  while (*at == ' ') ++at;
  if (!*at) return nullptr;
  const char* token = at;
  while (*at && *at != ' ') ++at;
  if (*at) *at++ = 0;
  return token;
}

}  // namespace

Go_Parameters Parse_Go_Line(const char* line) {
  static char go_buffer[65536];
  std::strncpy(go_buffer, line, sizeof go_buffer - 1);
  go_buffer[sizeof go_buffer - 1] = 0;
  char* at = go_buffer;
  Go_Parameters g;
  Next_Token(at);
  while (const char* token = Next_Token(at)) {
    i32* integer = nullptr;
    double* seconds = nullptr;
    if (!std::strcmp(token, "depth")) integer = &g.depth;
    else if (!std::strcmp(token, "wtime")) seconds = &g.wtime;
    else if (!std::strcmp(token, "btime")) seconds = &g.btime;
    else if (!std::strcmp(token, "winc")) seconds = &g.winc;
    else if (!std::strcmp(token, "binc")) seconds = &g.binc;
    else if (!std::strcmp(token, "movestogo")) integer = &g.movestogo;
    else if (!std::strcmp(token, "movetime")) seconds = &g.movetime;
    else if (!std::strcmp(token, "infinite")) g.infinite = 1;
    if (!integer && !seconds) continue;
    // A keyword that ends the line has no value and is passed over.
    const char* value = Next_Token(at);
    if (!value) break;
    if (integer) *integer = Text_To_Int(value);
    else *seconds = Text_To_Int(value) / 1000.0;
  }
  return g;
}

void Go_Command(Bitboard& p, const char* line) {
  const Go_Parameters g = Parse_Go_Line(line);
  if (!hash_table) {
    // The search needs real keys and a table even when the host skipped `uci`.
    std::fputs("WARNING ! go before uci\n", stdout);
    Engine_Init();
  }
  Hash_Age_Increment();
  Test_Deepening(p, u8(g.depth), u8(g.movestogo), g.infinite, g.wtime, g.btime, g.winc, g.binc, g.movetime);
}

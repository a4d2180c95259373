/*
 * Dispatches one command line at a time to its handler and writes the replies to standard output.
 * Command_Loop feeds it from one static line buffer and one static board, while another caller can
 * pass a board of its own to Handle_Command. The keys and the table are set up by Engine_Init when
 * uci arrives, not when the loop starts.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/zobrist.h"
#include "search/hash_table.h"
#include "search/standard.h"
#include "uci/commands.h"
#include "platform/line_reader.h"
#include "platform/output.h"

namespace {

bool Begins(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

char line_buffer[65534];
Bitboard position;

}  // namespace

void Engine_Init() {
  Zobrist_Init();
  Hash_Create();
  Hash_Clear();
  hash_age = 0;
}

bool Handle_Command(Bitboard& p, const char* line) {
  if (!std::strcmp(line, "uci")) {
    std::fputs(id_name_line, stdout);
    std::fputs(id_author_line, stdout);
    std::fputs("option name Hash type spin default 1 min 1 max 1024\n", stdout);
    Engine_Init();
    Output_Write("uciok \n");
  } else if (Begins(line, "setoption ")) {
    // A size of 0 leaves the table and its contents as they are.
    const u16 megabytes = u16(Hash_Option_Value(line));
    if (megabytes) {
      Hash_Resize(megabytes);
      Hash_Clear();
    }
  } else if (!std::strcmp(line, "isready")) {
    Output_Write("readyok \n\n");
  } else if (Begins(line, "position ")) {
    Position_Command(p, line);
  } else if (Begins(line, "go")) {
    // The prefix has no blank after it, so a bare go is accepted too.
    Go_Command(p, line);
  } else if (!std::strcmp(line, "quit")) {
    Hash_Free();
    return false;
  } else if (!std::strcmp(line, "ucinewgame")) {
    hash_age = 0;
    Hash_Clear();
  } else if (Begins(line, "debug ") || !std::strcmp(line, "ponderhit") || !std::strcmp(line, "stop")) {
    // ignored
  } else {
    std::fputs("WARNING ! Unknown command\n", stdout);
  }
  return true;
}

int Command_Loop() {
  if (shared.standard_mode) return Standard_Command_Loop();
  Clear_Position(position);
  while (Read_Line(line_buffer, sizeof line_buffer) == Read_Status::line)
    if (!Handle_Command(position, line_buffer)) return 1;
  return 0;
}

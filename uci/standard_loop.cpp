// The command loop of the standard mode: the protocol's commands as words, each answered or
// refused with an info string; lines that came during a search are handled after it.
#include <cstdio>
#include <cstring>

#include "board/zobrist.h"
#include "platform/line_reader.h"
#include "platform/output.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "search/standard.h"
#include "uci/commands.h"
#include "uci/options.h"
#include "uci/words.h"

namespace {

char line_buffer[65536];
Bitboard position;

void Uci_Reply() {
  Output_Write(id_name_line);
  Output_Write(id_author_line);
  Print_Options();
  Standard_Engine_Init();
  Output_Write("uciok\n", 6, true);
}

}  // namespace

void Select_Standard_Mode() {
  shared.standard_mode = true;
  output_strict_lines = true;
  output_reply_words = true;
}

void Standard_Engine_Init() {
  Zobrist_Init();
  Hash_Create(u16(engine_options.hash));
  Hash_Clear();
  hash_age = 0;
}

bool Handle_Standard_Command(Bitboard& p, const char* raw) {
  Helpers_Wait();  // the last search's helpers may still be unwinding: they use the table
  while (Is_Space(*raw)) ++raw;
  char command[32];
  const char* rest = raw;
  if (!Next_Word(rest, command, sizeof command)) return true;
  if (!std::strcmp(command, "uci")) {
    Uci_Reply();
  } else if (!std::strcmp(command, "isready")) {
    Output_Write("readyok\n", 8, true);
  } else if (!std::strcmp(command, "setoption")) {
    Setoption_Command(raw);
  } else if (!std::strcmp(command, "ucinewgame")) {
    hash_age = 0;
    if (hash_table) Hash_Clear();
  } else if (!std::strcmp(command, "position")) {
    Position_Command(p, raw);
  } else if (!std::strcmp(command, "go")) {
    Standard_Go_Command(p, raw);
  } else if (!std::strcmp(command, "quit")) {
    return false;
  } else if (!std::strcmp(command, "stop")) {
    // Hosts send it when they are not sure a search still runs: nothing to stop.
  } else if (!std::strcmp(command, "ponderhit")) {
    Info_Standard_String("ponderhit without a ponder search: ignored");
  } else if (!std::strcmp(command, "debug") || !std::strcmp(command, "register")) {
    // nothing to debug or register
  } else {
    char text[128];
    std::snprintf(text, sizeof text, "unknown command %s: ignored", command);
    Info_Standard_String(text);
  }
  return true;
}

int Standard_Command_Loop() {
  Clear_Position(position);
  for (;;) {
    if (!Deferred_Line_Take(line_buffer, sizeof line_buffer)) {
      const Read_Status status = Read_Line(line_buffer, sizeof line_buffer);
      if (status == Read_Status::end) break;
      if (status == Read_Status::too_long) {
        Info_Standard_String("line too long: ignored");
        continue;
      }
    }
    if (!Handle_Standard_Command(position, line_buffer)) break;
  }
  Helpers_Wait();
  if (hash_table) Hash_Free();
  return 0;
}

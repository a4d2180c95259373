/*
 * Writes the standard mode's info and bestmove lines. Each function assembles a whole line in the
 * single buffer out and then passes it to Write, so one line must be finished before another is
 * begun. Put_Counts also records when counts were last shown, which paces the progress lines that
 * Check_Limits asks for.
 */
#include <cstring>

#include "search/clock.h"
#include "search/hash_table.h"
#include "search/line_text.h"
#include "search/standard.h"
#include "search/state.h"

namespace {

Line_Text out;

void Put_Counts(Line_Text& t) {
  const u64 nodes = Nodes_Since_Go();
  const i64 ms = Milliseconds_Since_Go();
  Put(t, " nodes ");
  Put_Number(t, (long long)nodes);
  Put(t, " nps ");
  // 500000 nodes in 250 ms give 2000000; at 0 ms it prints 0 rather than divide by zero.
  Put_Number(t, ms > 0 ? (long long)(nodes * 1000 / u64(ms)) : 0);
  Put(t, " hashfull ");
  Put_Number(t, Hash_Full_Permille());
  Put(t, " time ");
  Put_Number(t, ms);
  standard_progress.last_report = Wall_Reading();
}

}  // namespace

// Looks at the first 1000 slots, or the whole table if smaller. A slot counts once when its move
// or its score carries the current age: 128 of 512 slots give 250. Without a table the result is
// 0.
int Hash_Full_Permille() {
  if (!hash_table) return 0;
  const u32 sample = hash_mask + 1 < 1000 ? hash_mask + 1 : 1000;
  u32 used = 0;
  for (u32 i = 0; i < sample; ++i) {
    const hash_entry& e = hash_table[i];
    used += (e.move_key && e.move_age == hash_age) || (e.score_key && e.score_age == hash_age);
  }
  return int(used * 1000 / sample);
}

void Info_Standard_Line(const Root_Line& r, int multipv, int white) {
  Put(out, "info depth ");
  Put_Number(out, r.depth);
  Put(out, " seldepth ");
  // A line may run past the nominal depth: 13 moves at depth 8 show 13, while a shorter line shows
  // 8.
  Put_Number(out, r.line.length > r.depth ? r.line.length : r.depth);
  Put(out, " multipv ");
  Put_Number(out, multipv);
  Put_Score(out, r.score, white, r.line.length, true);
  Put_Counts(out);
  Put(out, " pv");
  for (int i = 0; i < r.line.length; ++i) {
    Put(out, ' ');
    Put_Move(out, r.line.move[i], false);
  }
  Put(out, '\n');
  Write(out, true);
}

void Info_Standard_Progress() {
  Put(out, "info depth ");
  Put_Number(out, standard_progress.depth);
  Put_Counts(out);
  Put(out, '\n');
  Write(out, true);
}

void Info_Standard_Currmove(Move m, int currmovenumber, int depth) {
  Put(out, "info depth ");
  Put_Number(out, depth);
  Put(out, " currmove ");
  Put_Move(out, m, false);
  Put(out, " currmovenumber ");
  Put_Number(out, currmovenumber);
  Put(out, '\n');
  Write(out, true);
}

// Text beyond 400 characters is cut off.
void Info_Standard_String(const char* text) {
  Put(out, "info string ");
  // A host's own text may come back in a message: a line stays a line.
  for (int i = 0; text[i] && i < 400; ++i) Put(out, text[i] == '\n' || text[i] == '\r' ? ' ' : text[i]);
  Put(out, '\n');
  Write(out, true);
}

void Print_Standard_Bestmove(Move best, Move ponder) {
  Put(out, "bestmove ");
  if (best) Put_Move(out, best, false);
  else Put(out, "(none)");
  // A ponder move of 0 means the line had no reply to offer, so that part is left out.
  if (best && ponder) {
    Put(out, " ponder ");
    Put_Move(out, ponder, false);
  }
  Put(out, '\n');
  Write(out, true);
}

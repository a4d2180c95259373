// The standard mode's deepening: the default mode's iterations with the host's limits, several root
// lines per depth, pondering and the weaker levels. With one line and no new limit each
// iteration is the default mode's own root search, so the tree is the same.
#include <cstdio>

#include "board/text.h"
#include "platform/output.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "search/polling.h"
#include "search/root.h"
#include "search/root_moves.h"
#include "search/standard.h"
#include "search/shared.h"
#include "search/thread.h"
#include "search/strength.h"

u64 Nodes_Since_Go() {
  return shared.standard_progress.nodes_before + main_thread.root_node_count + main_thread.node_count +
         Helper_Nodes();
}

namespace {

// With helpers, an iteration they searched ahead ends early, and one thread's rule (deepen
// while the last iteration stayed within the budget) then starts one they skipped, which can
// take many budgets. A threaded search also stops deepening once the move has taken twice the
// budget, which keeps its time per move near one thread's.
constexpr double threaded_move_budgets = 2.0;

double Move_Seconds() { return double(shared.clock_now - shared.move_start) / 1000000.0; }

// The lines of the last depth that gave any, best first, and those of the depth under way.
Root_Line completed[256];
Root_Line found[256];

void Name_Text(char* text, const Move_Name& n) {
  std::snprintf(text, 8, "%c%d%c%d", Letter_From_File(n.from % 8), n.from / 8 + 1, Letter_From_File(n.to % 8),
                n.to / 8 + 1);
  if (n.promoted) text[4] = Letter_From_Piece(n.promoted), text[5] = 0;
}

// Counts the legal root moves; with searchmoves, keeps those it names and says which names
// match none. Without it the list stays whole, as the default mode's iterations order it.
template <Color Us>
int Legal_Root_Moves(Bitboard& p, MoveList& list) {
  Standard_Go& g = shared.standard_go;
  MoveList kept;
  kept.count = kept.capture_count = 0;
  bool matched[256] = {};
  int legal = 0;
  for (int i = 0; i < list.count; ++i) {
    if (!Is_Legal<Us>(p, list, i)) continue;
    ++legal;
    bool named = false;
    for (int j = 0; j < g.searchmoves_count; ++j)
      if (Move_Has_Name(list.move[i], g.searchmoves[j])) named = matched[j] = true;
    if (!named) continue;
    if (i < list.capture_count) ++kept.capture_count;
    kept.move[kept.count] = list.move[i];
    kept.value[kept.count++] = list.value[i];
  }
  if (g.searchmoves_count == 0) return legal;
  for (int j = 0; j < g.searchmoves_count; ++j) {
    if (matched[j]) continue;
    char text[80], name[8];
    Name_Text(name, g.searchmoves[j]);
    std::snprintf(text, sizeof text, "searchmoves: %s is not a legal move here: ignored", name);
    Info_Standard_String(text);
  }
  if (kept.count == 0) {
    Info_Standard_String("searchmoves names no legal move: all moves are searched");
    return legal;
  }
  list = kept;
  return kept.count;
}

// The moves not yet given a line at this depth, in the order of the main list.
void Without_Lines(MoveList& sub, const MoveList& list, int lines) {
  sub.count = sub.capture_count = 0;
  for (int i = 0; i < list.count; ++i) {
    bool taken = false;
    for (int j = 0; j < lines && !taken; ++j) taken = found[j].line.move[0] == list.move[i];
    if (taken) continue;
    if (i < list.capture_count) ++sub.capture_count;
    sub.move[sub.count] = list.move[i];
    sub.value[sub.count++] = list.value[i];
  }
}

// Best first for the side to move; a stable order keeps the first pass ahead on equal scores.
void Sort_Lines(Root_Line* lines, int count, int white) {
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0; --j) {
      const i32 a = white ? lines[j - 1].score : -lines[j - 1].score;
      const i32 b = white ? lines[j].score : -lines[j].score;
      if (b <= a) break;
      const Root_Line t = lines[j];
      lines[j] = lines[j - 1];
      lines[j - 1] = t;
    }
}

void Copy_Root_Line(Root_Line& to, const Root_Line& from) {
  Copy_Line(to.line, from.line);
  to.score = from.score;
  to.depth = from.depth;
}

bool Node_Limit_Reached() { return shared.standard_go.nodes && Nodes_Since_Go() >= shared.standard_go.nodes; }

template <Color Us>
void Deepen_Standard(Search_Thread& t) {
  constexpr int white = Us == WHITE;
  Bitboard& p = t.position;
  const Standard_Go& go = shared.standard_go;
  Standard_Progress& progress = shared.standard_progress;
  MoveList list;
  Generate_All<Us>(list, p);
  const int legal = Legal_Root_Moves<Us>(p, list);
  const Strength_Setting& strength = go.strength;
  int wanted = go.multipv;
  if (strength.on && strength.lines > wanted) wanted = strength.lines;
  if (wanted > legal) wanted = legal;
  const int shown = go.multipv < wanted ? go.multipv : wanted;

  t.best_line.length = 0;
  int completed_count = 0;
  if (legal == 0) {
    Output_Write(King_Attacked<Us>(p) ? "info depth 0 score mate 0\n" : "info depth 0 score cp 0\n");
  }
  const u64 root_key = p.hash_key;
  // Helpers search with the main thread unless a weaker level limits the search; the table is
  // then shared, in its sealed form.
  const bool threaded = legal > 0 && Helper_Count() > 0 && !strength.on;
  Hash_Seal(threaded);
  shared.thread_clock = threaded;
  shared.move_start = Clock_Reading();
  shared.main_depth.store(0, std::memory_order_relaxed);
  if (threaded) Helpers_Start(p, list, progress.limits.max_depth);
  MoveList sub;
  for (int d = 1; legal > 0;) {
    if (d >= 51 || Search_Stopped()) break;
    if (d > 1 && (Move_Cap_Reached() || Node_Limit_Reached())) break;
    progress.depth = d;
    shared.main_depth.store(d, std::memory_order_relaxed);
    shared.iteration_start = Clock_Reading();
    int count = 0;
    // Later lines store their own root move; the next depth starts from the first line's.
    const hash_entry root_entry = Hash_Copy(Hash_Entry(root_key));
    for (int pv = 0; pv < wanted; ++pv) {
      if (pv > 0) Without_Lines(sub, list, count);
      MoveList& moves = pv == 0 ? list : sub;
      const i32 score = threaded ? Root_Search<Us, true>(t, moves, u8(d)) : Root_Search<Us>(t, moves, u8(d));
      progress.nodes_before += t.root_node_count + t.node_count;
      t.root_node_count = t.node_count = 0;
      if (Search_Stopped() && !t.root_best_found) break;
      Copy_Line(found[count].line, t.best_line);
      found[count].score = score;
      found[count++].depth = d;
      if (Search_Stopped()) break;
    }
    if (wanted > 1) Hash_Put(Hash_Entry(root_key), root_entry);
    Read_Clock();
    const double elapsed = Elapsed_Seconds();
    if (count == 0) {
      // Cut off before a line was whole: the last depth's lines stand, with the final counts.
      Info_Standard_Progress();
      break;
    }
    Sort_Lines(found, count, white);
    for (int i = 0; i < count; ++i) Copy_Root_Line(completed[i], found[i]);
    completed_count = count;
    for (int i = 0; i < count && i < shown; ++i) Info_Standard_Line(completed[i], i + 1, white);
    if (Search_Stopped()) break;
    const i32 s = white ? completed[0].score : -completed[0].score;
    if (s > MATE_THRESHOLD || s < -MATE_THRESHOLD) {
      const int moves = (completed[0].line.length + 1) / 2;
      if (!go.mate || (s > 0 && moves <= go.mate)) break;
    }
    const Search_Limits& limits = progress.limits;
    if (limits.budget != -1.0 && d >= 4 &&
        (elapsed > limits.budget || (threaded && Move_Seconds() > threaded_move_budgets * limits.budget)))
      break;
    if (++d > limits.max_depth) break;
  }

  Standard_Wait_For_Stop();
  Helpers_Release();
  if (completed_count == 0) {
    Print_Standard_Bestmove(First_Legal_Move<Us>(p), 0);
    return;
  }
  const PV_line* line = &completed[Choose_Line(completed, completed_count, strength, root_key, white)].line;
  // One line asked, several threads: a helper's deeper or better line gives the move, and it is
  // shown last.
  Root_Line deeper;
  if (threaded && wanted == 1 && Helper_Better_Line(completed[0], white, deeper)) {
    Info_Standard_Line(deeper, 1, white);
    line = &deeper.line;
  }
  Print_Standard_Bestmove(line->move[0], line->length > 1 ? line->move[1] : 0);
}

}  // namespace

void Standard_Search(Bitboard& p, const Search_Limits& clock, bool timed) {
  const Standard_Go& go = shared.standard_go;
  Helpers_Wait();  // the last search's helpers, before its stop flag is lowered
  shared.go_wall_reading = Wall_Reading();
  Standard_Progress& progress = shared.standard_progress;
  progress = Standard_Progress{};
  progress.last_report = shared.go_wall_reading;
  progress.pondering = go.ponder;
  progress.on_ponderhit = clock;
  const Search_Limits unlimited{-1.0, 0, -1.0, clock.max_depth};
  progress.limits = go.ponder || go.infinite ? unlimited : clock;
  shared.time_limit = progress.limits.time_limit;
  Move_Cap_Start(shared.go_wall_reading, progress.limits.move_cap);
  // A search with no limit of its own ends when the host's input does: nobody is left to stop it.
  shared.end_of_input_stops = go.infinite || go.ponder || (!timed && !go.nodes && clock.max_depth >= 50);
  Search_Thread& t = Search_Start(p);
  Helpers_Clear_Counts();
  if (p.colour_move) Deepen_Standard<WHITE>(t);
  else Deepen_Standard<BLACK>(t);
}

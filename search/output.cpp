/*
 * Builds the search's info and bestmove lines in one static buffer, which Write sends and empties,
 * so each call must end in a Write before the next line begins. In standard mode the current-move
 * and root-line functions hand over to their standard counterparts and leave the buffer alone.
 * Root lines outside that mode also remember the last score and depth, to shorten repeats.
 */
#include "search/output.h"

#include <cstdio>

#include "board/bitboard.h"
#include "platform/output.h"
#include "search/clock.h"
#include "search/line_text.h"
#include "search/standard.h"

i32 last_info_score = -999999999;
u8 last_info_depth = 0;

namespace {

Line_Text out;

// Only the low 32 bits of a count are kept, read as signed.
long long As_I32(u64 n) { return i32(u32(n)); }

// depth, seldepth (the line's length), score and nodes, as both info lines show them.
void Put_Search_Figures(Line_Text& t, int depth, const PV_line& line, i32 score, int white, u64 nodes) {
  Put(t, " depth ");
  Put_Number(t, depth);
  Put(t, " seldepth ");
  Put_Number(t, line.length);
  // Strict lines count a mate in moves: a line of 5 plies shows mate 3 there and mate 5 otherwise.
  Put_Score(t, score, white, line.length, output_strict_lines);
  Put(t, " nodes ");
  Put_Number(t, As_I32(nodes));
  if (output_strict_lines) {
    Put(t, " time ");
    Put_Number(t, Milliseconds_Since_Go());
  }
}

void Put_Line(Line_Text& t, const PV_line& line, bool root_suffix) {
  Put(t, " pv ");
  for (int i = 0; i < line.length; ++i) {
    Put_Move(t, line.move[i], root_suffix);
    Put(t, ' ');
  }
}

}  // namespace

namespace {

// The standard mode names the root move under search once a search has run a while, and a
// new best line within a depth when it searches one line only.
void Standard_Currmove(Move m, int currmovenumber, int depth) {
  if (Milliseconds_Since_Go() >= 3000) Info_Standard_Currmove(m, currmovenumber, depth);
}

void Standard_Root_Line(int white, const PV_line& line, int depth, i32 score) {
  static Move last_move = 0;
  static i32 last_score = 0;
  static int last_depth = 0;
  if (standard_go.multipv > 1 || standard_go.strength.on || line.length == 0) return;
  if (line.move[0] == last_move && score == last_score && depth == last_depth) return;
  // Recorded before the time test, so a line held back in the first second is not printed later
  // unless its move, score or depth changes.
  last_move = line.move[0], last_score = score, last_depth = depth;
  if (Milliseconds_Since_Go() < 1000) return;
  Root_Line r;
  Copy_Line(r.line, line);
  r.score = score;
  r.depth = depth;
  Info_Standard_Line(r, 1, white);
}

}  // namespace

void Info_Currmove(const MoveList& list, int currmovenumber, u8 index, int depth) {
  if (standard_mode) return Standard_Currmove(list.move[index], currmovenumber, depth);
  Put(out, "info currmove ");
  Put_Squares(out, list.move[index]);
  Put(out, " currmovenumber ");
  Put_Number(out, currmovenumber);
  Put(out, " depth ");
  Put_Number(out, depth);
  Put(out, '\n');
  Write(out, true);
}

void Info_Root_Line(int white, const PV_line& line, u64 nodes, int depth, i32 score) {
  if (standard_mode) return Standard_Root_Line(white, line, depth, score);
  // The same score at the same depth prints only an empty line; at a new depth the empty line
  // stays in the buffer and goes out ahead of the full info line.
  if (score == last_info_score) {
    Put(out, '\n');
    if (depth == last_info_depth) {
      Write(out, true);
      return;
    }
  }
  last_info_score = score;
  last_info_depth = u8(depth);
  Put(out, "info ");
  Put_Search_Figures(out, depth, line, score, white, nodes);
  // The line's own score must match the reported one up to sign, or an error block takes the place
  // of the moves. The wider type keeps the negation from overflowing.
  const long long a = line.score_move, b = score;
  if (a == b || a == -b) {
    Put_Line(out, line, true);
  } else {
    Put(out, "\nERROR LINE \n value = ");
    Put_Number(out, score);
    Put(out, "\n p_PV_best_point.score_move = ");
    Put_Number(out, line.score_move);
    Put(out, "\n**********************\n  \n");
  }
  Put(out, '\n');
  Write(out, true);
}

void Info_Iteration(int white, double nps, int depth, i32 score, u64 nodes) {
  Put(out, "info ");
  Put(out, " nps ");
  // Going through 64 bits first keeps the conversion defined for rates beyond the 32-bit range.
  Put_Number(out, i32(u32(u64(i64(nps)))));
  Put_Search_Figures(out, depth, best_line, score, white, nodes);
  Put_Line(out, best_line, false);
  Put(out, '\n');
  Write(out, false);
}

void Print_Bestmove(Move move) {
  Put(out, "bestmove ");
  if (move) Put_Move(out, move, false);
  else Put(out, "(none)");
  Put(out, '\n');
  Write(out, false);
}

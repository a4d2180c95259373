#include "search/output.h"

#include <cstdio>

#include "board/bitboard.h"
#include "platform/output.h"
#include "search/clock.h"

i32 last_info_score = -999999999;
u8 last_info_depth = 0;

namespace {

// Lines are assembled here and written in one piece.
struct Line_Text {
  char text[4096];
  int length;
};

void Put(Line_Text& t, const char* s) {
  while (*s && t.length < int(sizeof t.text) - 1) t.text[t.length++] = *s++;
}

void Put(Line_Text& t, char c) {
  if (t.length < int(sizeof t.text) - 1) t.text[t.length++] = c;
}

void Put_Number(Line_Text& t, long long n) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lld", n);
  Put(t, digits);
}

void Put_Square(Line_Text& t, int s) {
  Put(t, Letter_From_File(s % 8));
  Put_Number(t, s / 8 + 1);
}

void Put_Squares(Line_Text& t, Move m) {
  Put_Square(t, From_Square(m));
  Put_Square(t, To_Square(m));
}

// Promotion letter for promotions; for the root line a blank for every kind but en passant.
void Put_Move(Line_Text& t, Move m, bool root_suffix) {
  Put_Squares(t, m);
  const int kind = Move_Kind(m);
  if (Is_Promotion(kind)) Put(t, Letter_From_Piece(Promoted_Piece(kind)));
  else if (root_suffix && kind != taking_passage) Put(t, ' ');
}

// The score from the side to move's point of view; a mate counts the plies of the line, or in
// the strict form the moves: (plies + 1) / 2, the mating move counted whole.
void Put_Score(Line_Text& t, i32 score, int white, int length) {
  const i32 s = white ? score : -score;
  const int figure = output_strict_lines ? (length + 1) / 2 : length;
  if (s > MATE_THRESHOLD) {
    Put(t, " score mate ");
    Put_Number(t, figure);
  } else if (s < -MATE_THRESHOLD) {
    Put(t, " score mate ");
    Put_Number(t, -figure);
  } else {
    Put(t, " score cp ");
    Put_Number(t, s);
  }
}

void Write(Line_Text& t, bool flush) {
  Output_Write(t.text, std::size_t(t.length), flush);
  t.length = 0;
}

Line_Text out;

long long As_I32(u64 n) { return i32(u32(n)); }

// depth, seldepth (the line's length), score and nodes, as both info lines show them.
void Put_Search_Figures(Line_Text& t, int depth, const PV_line& line, i32 score, int white, u64 nodes) {
  Put(t, " depth ");
  Put_Number(t, depth);
  Put(t, " seldepth ");
  Put_Number(t, line.length);
  Put_Score(t, score, white, line.length);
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

void Info_Currmove(const MoveList& list, int currmovenumber, u8 index, int depth) {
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

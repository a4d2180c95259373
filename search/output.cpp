#include "search/output.h"

#include <cstdio>

#include "board/bitboard.h"

i32 last_info_score = -999999999;
u8 last_info_depth = 0;

namespace {

// Lines are assembled here and written in one piece.
struct Line_Text {
  char text[4096];
  int length = 0;
  void Put(const char* s) {
    while (*s && length < int(sizeof text) - 1) text[length++] = *s++;
  }
  void Put(char c) {
    if (length < int(sizeof text) - 1) text[length++] = c;
  }
  void Number(long long n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", n);
    Put(digits);
  }
  void Square(int s) {
    Put(Letter_From_File(s % 8));
    Number(s / 8 + 1);
  }
  void Squares(Move m) {
    Square(From_Square(m));
    Square(To_Square(m));
  }
  // Promotion letter for promotions; for the root line a blank for every kind but en passant.
  void Move_Text(Move m, bool root_suffix) {
    Squares(m);
    const int kind = Move_Kind(m);
    if (Is_Promotion(kind)) Put(Letter_From_Piece(Promoted_Piece(kind)));
    else if (root_suffix && kind != taking_passage) Put(' ');
  }
  void Score(i32 score, int white, int length) {
    const i32 s = white ? score : -score;
    if (s > MATE_THRESHOLD) {
      Put(" score mate ");
      Number(length);
    } else if (s < -MATE_THRESHOLD) {
      Put(" score mate ");
      Number(-length);
    } else {
      Put(" score cp ");
      Number(s);
    }
  }
  void Write(bool flush) {
    std::fwrite(text, 1, std::size_t(length), stdout);
    length = 0;
    if (flush) std::fflush(stdout);
  }
};

Line_Text out;

long long As_I32(u64 n) { return i32(u32(n)); }

}  // namespace

void Info_Currmove(const MoveList& list, int currmovenumber, u8 index, int depth) {
  out.Put("info currmove ");
  out.Squares(list.move[index]);
  out.Put(" currmovenumber ");
  out.Number(currmovenumber);
  out.Put(" depth ");
  out.Number(depth);
  out.Put('\n');
  out.Write(true);
}

void Info_Root_Line(int white, const PV_line& line, u64 nodes, int depth, i32 score) {
  if (score == last_info_score) {
    out.Put('\n');
    if (depth == last_info_depth) {
      out.Write(true);
      return;
    }
  }
  last_info_score = score;
  last_info_depth = u8(depth);
  out.Put("info ");
  out.Put(" depth ");
  out.Number(depth);
  out.Put(" seldepth ");
  out.Number(line.length);
  out.Score(score, white, line.length);
  out.Put(" nodes ");
  out.Number(As_I32(nodes));
  const long long a = line.score_move, b = score;
  if (a == b || a == -b) {
    out.Put(" pv ");
    for (int i = 0; i < line.length; ++i) {
      out.Move_Text(line.move[i], true);
      out.Put(' ');
    }
  } else {
    out.Put("\nERROR LINE \n value = ");
    out.Number(score);
    out.Put("\n p_PV_best_point.score_move = ");
    out.Number(line.score_move);
    out.Put("\n**********************\n  \n");
  }
  out.Put('\n');
  out.Write(true);
}

void Info_Iteration(int white, double nps, int depth, i32 score, u64 nodes) {
  out.Put("info ");
  out.Put(" nps ");
  out.Number(i32(u32(u64(i64(nps)))));
  out.Put(" depth ");
  out.Number(depth);
  out.Put(" seldepth ");
  out.Number(best_line.length);
  out.Score(score, white, best_line.length);
  out.Put(" nodes ");
  out.Number(As_I32(nodes));
  out.Put(" pv ");
  for (int i = 0; i < best_line.length; ++i) {
    out.Move_Text(best_line.move[i], false);
    out.Put(' ');
  }
  out.Put('\n');
  out.Write(false);
}

void Print_Bestmove(Move move) {
  out.Put("bestmove ");
  if (move) out.Move_Text(move, false);
  else out.Put("(none)");
  out.Put('\n');
  out.Write(false);
}

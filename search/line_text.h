// A line of engine output assembled in one buffer and written in one piece.
#pragma once
#include <cstdio>

#include "board/bitboard.h"
#include "board/move.h"
#include "platform/output.h"

struct Line_Text {
  char text[4096];
  int length;
};

inline void Put(Line_Text& t, const char* s) {
  while (*s && t.length < int(sizeof t.text) - 1) t.text[t.length++] = *s++;
}

inline void Put(Line_Text& t, char c) {
  if (t.length < int(sizeof t.text) - 1) t.text[t.length++] = c;
}

inline void Put_Number(Line_Text& t, long long n) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lld", n);
  Put(t, digits);
}

inline void Put_Square(Line_Text& t, int s) {
  Put(t, Letter_From_File(s % 8));
  Put_Number(t, s / 8 + 1);
}

inline void Put_Squares(Line_Text& t, Move m) {
  Put_Square(t, From_Square(m));
  Put_Square(t, To_Square(m));
}

// Promotion letter for promotions; for the root line a blank for every kind but en passant.
inline void Put_Move(Line_Text& t, Move m, bool root_suffix) {
  Put_Squares(t, m);
  const int kind = Move_Kind(m);
  if (Is_Promotion(kind)) Put(t, Letter_From_Piece(Promoted_Piece(kind)));
  else if (root_suffix && kind != taking_passage) Put(t, ' ');
}

inline void Write(Line_Text& t, bool flush) {
  Output_Write(t.text, std::size_t(t.length), flush);
  t.length = 0;
}


// The score from the side to move's point of view; a mate counts the plies of the line, or in
// moves: (plies + 1) / 2, the mating move counted whole, negative when the side is mated.
inline void Put_Score(Line_Text& t, i32 score, int white, int length, bool in_moves) {
  const i32 s = white ? score : -score;
  const int figure = in_moves ? (length + 1) / 2 : length;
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

// Small helpers shared by the board tests: positions from FEN, move texts, square sets.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/movegen.h"
#include "board/tables.h"

namespace board_test {

// A position read the way the position command reads it, with the material sums filled in
// from the pieces (the reader leaves them alone).
inline Bitboard From_FEN(const std::string& fen) {
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, ("fen " + fen).c_str());
  for (int piece = PAWN; piece <= KING; ++piece) {
    p.value_white_material = u16(p.value_white_material + Pop_Count(p.white_piece[piece]) * piece_value[piece]);
    p.value_black_material = u16(p.value_black_material + Pop_Count(p.black_piece[piece]) * piece_value[piece]);
  }
  return p;
}

// Every square's code agrees with the piece sets, the colour sets are their unions,
// all_piece is both and the placement sum is the pieces'.
inline void Expect_Consistent(const Bitboard& p) {
  u64 white = 0, black = 0;
  for (int piece = PAWN; piece <= KING; ++piece) {
    white |= p.white_piece[piece];
    black |= p.black_piece[piece];
  }
  EXPECT_EQ(p.white_piece[0], 0u);
  EXPECT_EQ(p.black_piece[0], 0u);
  EXPECT_EQ(p.all_white_piece, white);
  EXPECT_EQ(p.all_black_piece, black);
  EXPECT_EQ(p.all_white_piece & p.all_black_piece, 0u);
  EXPECT_EQ(p.all_piece, white | black);
  EXPECT_EQ(p.minor_placement, Minor_Placement_Sum(p));
  for (int s = 0; s < 64; ++s) {
    const u64 bit = u64(1) << s;
    for (int piece = PAWN; piece <= KING; ++piece) {
      EXPECT_EQ(p.white_name_from_coord[s] == piece, (p.white_piece[piece] & bit) != 0) << s;
      EXPECT_EQ(p.black_name_from_coord[s] == piece, (p.black_piece[piece] & bit) != 0) << s;
    }
  }
}

inline int Square_Of(const std::string& name) { return 8 * (name[1] - '1') + (name[0] - 'a'); }

inline std::string Square_Name(int s) { return {char('a' + s % 8), char('1' + s / 8)}; }

// "d5 d6 d7" as a square set.
inline u64 Squares(const std::string& names) {
  std::istringstream in(names);
  u64 set = 0;
  for (std::string name; in >> name;) set |= u64(1) << Square_Of(name);
  return set;
}

// Coordinate text, with the promotion letter where there is one: "e2e4", "b7a8q".
inline std::string Move_Text(Move m) {
  std::string text = Square_Name(From_Square(m)) + Square_Name(To_Square(m));
  if (Is_Promotion(Move_Kind(m))) text += Letter_From_Piece(Promoted_Piece(Move_Kind(m)));
  return text;
}

inline std::vector<std::string> Texts(const MoveList& list, int begin, int end) {
  std::vector<std::string> texts;
  for (int i = begin; i < end; ++i) texts.push_back(Move_Text(list.move[i]));
  return texts;
}

inline std::vector<int> Values(const MoveList& list, int begin, int end) {
  return std::vector<int>(list.value + begin, list.value + end);
}

// Both generators of the side to move, captures first.
inline MoveList Generate_All(const Bitboard& p) {
  MoveList list;
  if (p.colour_move) {
    Generate_Captures_White(list, p);
    Generate_Quiet_White(list, p);
  } else {
    Generate_Captures_Black(list, p);
    Generate_Quiet_Black(list, p);
  }
  return list;
}

inline MoveList Generate_Captures_Only(const Bitboard& p) {
  MoveList list;
  if (p.colour_move) Generate_Captures_White(list, p);
  else Generate_Captures_Black(list, p);
  return list;
}

// Index of the move with this text in the list, -1 when it is missing.
inline int Find(const MoveList& list, const std::string& text) {
  for (int i = 0; i < list.count; ++i)
    if (Move_Text(list.move[i]) == text) return i;
  return -1;
}

}  // namespace board_test

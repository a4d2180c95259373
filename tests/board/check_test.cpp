// King attack tests and the check extension built on them.
#include <gtest/gtest.h>

#include "board/check.h"
#include "board_test_util.h"

using namespace board_test;

namespace {
constexpr int same = -1;
}

// Each board is tested for the white king and its mirror image (ranks flipped, colours
// swapped) for the black king. The mirror gives the same answer unless the order of the
// directions decides, since both colours try north first.
TEST(KingAttack, FirstAttackerInTheFixedOrder) {
  struct Case {
    const char* board;
    int white_king;
    int black_king = same;
  };
  const Case cases[] = {
      {"k7/8/8/8/8/8/8/4K3", 0},
      {"k3r3/8/8/8/8/8/8/4K3", ROOK},
      {"k3q3/8/8/8/8/8/8/4K3", QUEEN},
      {"k7/8/8/8/8/8/8/1q2K3", QUEEN},
      {"k7/8/8/8/8/8/8/4K1r1", ROOK},
      {"k7/8/8/b7/8/8/8/4K3", BISHOP},
      {"k7/8/8/8/8/6q1/8/4K3", QUEEN},
      // The nearest piece on a line decides: any blocker ends the direction.
      {"k3r3/8/8/8/4P3/8/8/4K3", 0},
      {"k3r3/8/8/8/4n3/8/8/4K3", 0},
      {"k3r3/8/8/8/4b3/8/8/4K3", 0},
      {"k7/8/8/b7/8/2P5/8/4K3", 0},
      // Sliders on the wrong kind of line.
      {"k3b3/8/8/8/8/8/8/4K3", 0},
      {"k7/8/8/r7/8/8/8/4K3", 0},
      {"k7/8/8/8/8/8/8/1b2K3", 0},
      {"k7/8/8/8/8/8/8/4K2n", 0},
      {"k7/8/8/8/8/5n2/8/4K3", KNIGHT},
      {"k7/8/8/8/8/8/6n1/4K3", KNIGHT},
      {"8/8/8/8/8/8/4k3/4K3", KING},
      {"8/8/8/8/8/8/8/3kK3", KING},
      // Pawns attack diagonally forward only, never straight ahead or from behind.
      {"k7/8/8/8/8/8/3p4/4K3", PAWN},
      {"k7/8/8/8/8/8/5p2/4K3", PAWN},
      {"k7/8/8/8/8/8/4p3/4K3", 0},
      {"k7/8/8/8/3p4/8/8/4K3", 0},
      {"k7/8/8/8/8/8/1p6/K7", PAWN},
      {"k7/8/8/6p1/7K/8/8/8", PAWN},
      {"k7/8/p7/8/7K/8/8/8", 0},
      {"k7/8/8/8/K6p/8/8/8", 0},
      // Several attackers: lines north, west, south, east, then the diagonals, then knights,
      // the king and pawns.
      {"k3r3/8/8/8/8/5n2/8/4K3", ROOK},
      {"k3q3/8/8/8/8/8/8/r3K3", QUEEN, ROOK},
      {"k3r3/8/8/8/8/8/8/q3K3", ROOK, QUEEN},
      {"k7/8/8/8/8/8/8/q3K2r", QUEEN},
      {"k7/8/8/8/8/8/8/r3K2q", ROOK},
      {"k7/8/8/8/4K3/8/8/4r3", ROOK},
      {"k7/8/8/8/4K3/8/8/4r2b", ROOK},
      {"k7/8/8/8/8/8/3p4/b3K3", PAWN},
      {"k7/8/8/8/8/2b5/3p4/4K3", PAWN},
      {"k7/8/8/8/8/2b5/8/4K2r", ROOK},
      {"k7/8/8/8/8/2q3b1/8/4K3", BISHOP, QUEEN},
      {"k7/8/8/8/8/2b3q1/8/4K3", QUEEN, BISHOP},
      {"k7/8/8/8/8/5n2/3p4/4K3", KNIGHT},
      {"8/8/8/8/8/5n2/4k3/4K3", KNIGHT},
      {"8/8/8/8/8/8/3k1p2/4K3", KING},
  };
  for (const Case& c : cases) {
    const Bitboard white = From_FEN(std::string(c.board) + " w - - 0 1");
    EXPECT_EQ(White_King_Attacked(white), c.white_king) << c.board;
    // The mirror: flip the ranks and swap the colours.
    std::string mirrored, rank;
    for (char ch : std::string(c.board) + "/") {
      if (ch == '/') {
        mirrored = rank + (mirrored.empty() ? "" : "/") + mirrored;
        rank.clear();
      } else {
        rank += char(ch >= 'a' ? ch - 'a' + 'A' : ch >= 'A' ? ch - 'A' + 'a' : ch);
      }
    }
    const Bitboard black = From_FEN(mirrored + " b - - 0 1");
    EXPECT_EQ(Black_King_Attacked(black), c.black_king == same ? c.white_king : c.black_king) << mirrored;
  }
}

// The directions are tried in the same order for both kings, not mirrored: with a queen north
// and a rook south of either king, the queen is found first.
TEST(KingAttack, BothColoursTryNorthFirst) {
  EXPECT_EQ(White_King_Attacked(From_FEN("k3q3/8/8/8/4K3/8/8/4r3 w - - 0 1")), QUEEN);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K3Q3/8/8/8/4k3/8/8/4R3 b - - 0 1")), QUEEN);
  EXPECT_EQ(White_King_Attacked(From_FEN("k7/8/8/8/r3K2q/8/8/8 w - - 0 1")), ROOK);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/R3k2Q/8/8/8 b - - 0 1")), ROOK);
  EXPECT_EQ(White_King_Attacked(From_FEN("k7/8/2b3b1/8/4K3/8/2q5/8 w - - 0 1")), BISHOP);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/2B3B1/8/4k3/8/2Q5/8 b - - 0 1")), BISHOP);
}

// Kings on the edge ranks: a white king on rank 8 and a black one on ranks 1 and 2 cannot be
// attacked by a pawn, and nothing is read off the board.
TEST(KingAttack, PawnsNearTheEdges) {
  EXPECT_EQ(White_King_Attacked(From_FEN("4K3/8/8/8/8/8/8/k7 w - - 0 1")), 0);
  EXPECT_EQ(White_King_Attacked(From_FEN("7K/8/8/8/8/8/8/k7 w - - 0 1")), 0);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/8/8/8/4k3 b - - 0 1")), 0);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/8/8/6k1/8 b - - 0 1")), 0);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/8/8/8/7k b - - 0 1")), 0);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/8/6k1/5P2/8 b - - 0 1")), PAWN);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/8/8/6k1/7P/8 b - - 0 1")), PAWN);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/P6k/8/8/8/8 b - - 0 1")), 0);
  EXPECT_EQ(Black_King_Attacked(From_FEN("K7/8/8/k7/8/7P/8/8 b - - 0 1")), 0);
  EXPECT_EQ(White_King_Attacked(From_FEN("7k/1K6/p1p5/8/8/8/8/8 w - - 0 1")), 0);
  EXPECT_EQ(White_King_Attacked(From_FEN("k7/6pK/8/8/8/8/8/8 w - - 0 1")), 0);
  EXPECT_EQ(White_King_Attacked(From_FEN("6p1/7K/8/8/8/8/8/k7 w - - 0 1")), PAWN);
}

// Without check new_depth keeps what the caller loaded; with check it is one ply deeper.
TEST(KingAttack, CheckExtension) {
  struct Case {
    const char* fen;
    int in_check;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", 1},
      {"4k3/8/8/8/8/8/8/3R2K1 b - - 0 1", 0},
      {"4r1k1/8/8/8/8/8/8/4K3 w - - 0 1", 1},
      {"3r2k1/8/8/8/8/8/8/4K3 w - - 0 1", 0},
  };
  for (const Case& c : cases) {
    const Bitboard p = From_FEN(c.fen);
    u8 new_depth = 77, in_check = 9;
    if (p.colour_move) White_Check_Extension(p, 5, new_depth, in_check);
    else Black_Check_Extension(p, 5, new_depth, in_check);
    EXPECT_EQ(in_check, c.in_check) << c.fen;
    EXPECT_EQ(new_depth, c.in_check ? 6 : 77) << c.fen;
  }
}

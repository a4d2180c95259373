// What make changes in the position record and what unmake puts back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board_test_util.h"

using namespace board_test;

namespace {

// Holds what taking a move back needs: make and unmake both get the move array plus an index into
// it, so the list stays with the undo record that make filled. The copy in before is what Unmake
// compares the restored position with.
struct Made {
  MoveList list;
  int index;
  UndoRecord undo;
  Bitboard before;
};

// Generates the side's moves, makes the one with this text and checks the record stays
// consistent; the key is never touched by make.
Made Make(Bitboard& p, const std::string& text) {
  // Braced initialisers run in order and before p is changed, so the list and the copy both
  // describe the position before the move.
  Made m{Generate_All(p), 0, {}, p};
  m.index = Find(m.list, text);
  // A negative index cast to u8 would pick an unrelated list entry, so nothing is made here.
  // Unmake returns early on the same index, which lets the test go on after the recorded failure.
  if (m.index < 0) {
    ADD_FAILURE() << text << " is not generated";
    return m;
  }
  // The marker goes into the copy as well, otherwise the byte comparison in Unmake would differ in
  // the key alone. The old key is not put back afterwards.
  p.hash_key = 0x5eed;
  m.before.hash_key = 0x5eed;
  if (p.colour_move) Make_Move_White(p, m.list.move, u8(m.index), m.undo);
  else Make_Move_Black(p, m.list.move, u8(m.index), m.undo);
  Expect_Consistent(p);
  EXPECT_EQ(p.hash_key, 0x5eedu);
  EXPECT_EQ(p.colour_move, 1 - m.before.colour_move);
  return m;
}

// Takes the move back and checks that the record is the one before the move, byte for byte.
void Unmake(Bitboard& p, const Made& m) {
  if (m.index < 0) return;
  // The side comes from the copy, because p already has the other side to move. With several moves
  // made, the last must be taken back first, since each comparison is with the position just
  // before its own move.
  if (m.before.colour_move) Unmake_Move_White(p, m.list.move, u8(m.index), m.undo);
  else Unmake_Move_Black(p, m.list.move, u8(m.index), m.undo);
  EXPECT_EQ(0, std::memcmp(&p, &m.before, sizeof p)) << Move_Text(m.list.move[m.index]);
}

// Letters come in the order KQkq, and a position without rights gives an empty string, not the
// dash of a FEN.
std::string Flags(const Bitboard& p) {
  return std::string(p.castling_K ? "K" : "") + (p.castling_Q ? "Q" : "") + (p.castling_k ? "k" : "") +
         (p.castling_q ? "q" : "");
}

}  // namespace

TEST(MakeMove, DoubleStepsSetEnPassantAndTheNextMoveClearsIt) {
  Bitboard p = From_FEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const Made e4 = Make(p, "e2e4");
  EXPECT_EQ(p.colour_move, 0);
  EXPECT_EQ(p.taking_passage_yes, 1);
  // Files and ranks count from 0, and the square is the one the pawn passed over: e3 is file 4,
  // rank 2. After e7e5 it is e6, file 4, rank 5.
  EXPECT_EQ(p.taking_passage_x, 4);
  EXPECT_EQ(p.taking_passage_y, 2);
  // The undo record keeps the state before the move: no en passant in the first three bytes, then
  // the four castling flags, all set.
  const u8 saved[7] = {0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(0, std::memcmp(e4.undo.saved, saved, 7));
  EXPECT_EQ(p.white_name_from_coord[E4], PAWN);
  EXPECT_EQ(p.white_name_from_coord[E2], NO_PIECE);

  const Made e5 = Make(p, "e7e5");
  EXPECT_EQ(p.colour_move, 1);
  EXPECT_EQ(p.taking_passage_yes, 1);
  EXPECT_EQ(p.taking_passage_x, 4);
  EXPECT_EQ(p.taking_passage_y, 5);
  // The second record holds what e2e4 left behind, the en passant flag 1 and rank 2, not the
  // square e7e5 has just set.
  EXPECT_EQ(e5.undo.saved[0], 1);
  EXPECT_EQ(e5.undo.saved[2], 2);

  // A knight move sets no new square, so the flag must drop, and taking the move back must bring
  // back the e6 square from its undo record.
  const Made nf3 = Make(p, "g1f3");
  EXPECT_EQ(p.taking_passage_yes, 0);
  Unmake(p, nf3);
  EXPECT_EQ(p.taking_passage_yes, 1);
  EXPECT_EQ(p.taking_passage_x, 4);
  EXPECT_EQ(p.taking_passage_y, 5);
  Unmake(p, e5);
  Unmake(p, e4);

  // A single step is no double step.
  Bitboard q = From_FEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const Made e3 = Make(q, "e2e3");
  EXPECT_EQ(q.taking_passage_yes, 0);
  Unmake(q, e3);
}

TEST(MakeMove, Castling) {
  Bitboard p = From_FEN("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  const Made white = Make(p, "e1g1");
  EXPECT_EQ(p.white_name_from_coord[G1], KING);
  EXPECT_EQ(p.white_name_from_coord[F1], ROOK);
  EXPECT_EQ(p.white_name_from_coord[E1] | p.white_name_from_coord[H1], NO_PIECE);
  EXPECT_EQ(Flags(p), "kq");
  const Made black = Make(p, "e8c8");
  EXPECT_EQ(p.black_name_from_coord[C8], KING);
  EXPECT_EQ(p.black_name_from_coord[D8], ROOK);
  EXPECT_EQ(p.black_name_from_coord[E8] | p.black_name_from_coord[A8], NO_PIECE);
  EXPECT_EQ(Flags(p), "");
  Unmake(p, black);
  EXPECT_EQ(Flags(p), "kq");
  Unmake(p, white);
  EXPECT_EQ(Flags(p), "KQkq");

  Bitboard q = From_FEN("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
  const Made short_black = Make(q, "e8g8");
  EXPECT_EQ(q.black_piece[KING], square_bit[G8]);
  EXPECT_EQ(q.black_piece[ROOK], square_bit[A8] | square_bit[F8]);
  EXPECT_EQ(Flags(q), "KQ");
  Unmake(q, short_black);
  // Both earlier moves were taken back, so p again has White to move with all four rights and can
  // castle to the other side.
  const Made long_white = Make(p, "e1c1");
  EXPECT_EQ(p.white_piece[ROOK], square_bit[D1] | square_bit[H1]);
  Unmake(p, long_white);
}

// King moves end both rights of their side, rook moves and rook captures on a corner the
// right of that corner.
TEST(MakeMove, CastlingRightsAfterKingAndRookMoves) {
  struct Case {
    const char* fen;
    const char* move;
    // The rights left after the move. For a1a8 they are "Kk": the rook leaves a1, ending Q, and
    // captures on a8, ending q. For b2b8 all four stay, because that rook neither started on a
    // corner nor captured on one.
    const char* flags;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", "Kkq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1g1", "Qkq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", "kq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "Kk"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", "Qq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", "Kk"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h7", "KQq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8d8", "KQ"},
      {"r3k2r/8/8/8/4b3/8/8/R3K2R b KQkq - 0 1", "e4h1", "Qkq"},
      {"r3k2r/8/8/8/4B3/8/8/R3K2R w KQkq - 0 1", "e4a8", "KQk"},
      {"r3k2r/8/8/8/8/8/1R6/R3K2R w KQkq - 0 1", "b2b8", "KQkq"},
  };
  for (const Case& c : cases) {
    Bitboard p = From_FEN(c.fen);
    const Made m = Make(p, c.move);
    EXPECT_EQ(Flags(p), c.flags) << c.fen << ' ' << c.move;
    Unmake(p, m);
  }
  Bitboard p = From_FEN("r3k2r/8/8/8/4b3/8/8/R3K2R b KQkq - 0 1");
  const Made m = Make(p, "e4h1");
  // Two rooks at 600 each made 1200, and the capture on h1 leaves 600. The king adds nothing to
  // the sum.
  EXPECT_EQ(p.value_white_material, 600);
  EXPECT_EQ(p.white_piece[ROOK], square_bit[A1]);
  Unmake(p, m);
}

TEST(MakeMove, CapturesAdjustMaterial) {
  Bitboard p = From_FEN("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
  const Made m = Make(p, "e4d5");
  // The black king is still on the board, so a sum of 0 shows that the queen's whole value was
  // subtracted and that kings are not counted.
  EXPECT_EQ(p.value_black_material, 0);
  EXPECT_EQ(p.value_white_material, 100);
  EXPECT_EQ(p.black_piece[QUEEN], 0u);
  EXPECT_EQ(p.white_piece[PAWN], square_bit[D5]);
  Unmake(p, m);
  EXPECT_EQ(p.black_name_from_coord[D5], QUEEN);
}

TEST(MakeMove, Promotions) {
  struct Case {
    const char* fen;
    const char* move;
    // Material expected after the move. The pawn's 100 goes when the new piece's value comes in,
    // so e7e8q gives 1200, not 1300. In g7h8q Black also drops from 1200 to 600 and loses the k
    // right with the h8 rook.
    int piece, own_material, their_material;
    const char* flags;
  };
  const Case cases[] = {
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", QUEEN, 1200, 0, ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", ROOK, 600, 0, ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8b", BISHOP, 400, 0, ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", KNIGHT, 400, 0, ""},
      {"r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1", "g7h8q", QUEEN, 1200, 600, "q"},
      {"r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1", "g7h8n", KNIGHT, 400, 600, "q"},
      {"4k3/8/8/8/8/8/3p4/R3K2R b KQ - 0 1", "d2d1q", QUEEN, 1200, 1200, "KQ"},
      {"4k3/8/8/8/8/8/1p6/R3K2R b KQ - 0 1", "b2a1r", ROOK, 600, 600, "K"},
  };
  for (const Case& c : cases) {
    Bitboard p = From_FEN(c.fen);
    // Read before Make, which flips the side to move.
    const bool white = p.colour_move;
    const Made m = Make(p, c.move);
    // The target is characters 2 and 3 of the text, "h8" in "g7h8q". The origin call passes the
    // whole text and relies on Square_Of using just its first two characters.
    const int to = Square_Of(std::string(c.move).substr(2, 2)), from = Square_Of(c.move);
    const u8* own = white ? p.white_name_from_coord : p.black_name_from_coord;
    EXPECT_EQ(own[to], c.piece) << c.move;
    EXPECT_EQ(own[from], NO_PIECE) << c.move;
    // Each position has a single pawn, the one that promotes, so its side's pawn set must end up
    // empty.
    EXPECT_EQ((white ? p.white_piece : p.black_piece)[PAWN], 0u) << c.move;
    EXPECT_EQ(white ? p.value_white_material : p.value_black_material, c.own_material) << c.fen << ' ' << c.move;
    EXPECT_EQ(white ? p.value_black_material : p.value_white_material, c.their_material) << c.fen << ' ' << c.move;
    EXPECT_EQ(Flags(p), c.flags) << c.fen << ' ' << c.move;
    Unmake(p, m);
  }
}

// The pawn taken en passant stands beside the target square; unmake puts it back.
TEST(MakeMove, EnPassant) {
  Bitboard p = From_FEN("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  const Made white = Make(p, "e5d6");
  EXPECT_EQ(p.white_piece[PAWN], square_bit[D6]);
  EXPECT_EQ(p.black_piece[PAWN], 0u);
  // The captured pawn leaves d5, one rank behind the target d6, so clearing only the target square
  // would leave it on the board.
  EXPECT_EQ(p.black_name_from_coord[D5], NO_PIECE);
  EXPECT_EQ(p.value_black_material, 0);
  EXPECT_EQ(p.taking_passage_yes, 0);
  Unmake(p, white);
  EXPECT_EQ(p.black_name_from_coord[D5], PAWN);

  Bitboard q = From_FEN("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
  // The mirrored case: the black pawn lands on e3 and the white pawn disappears from e4, one rank
  // above the target instead of below it.
  const Made black = Make(q, "d4e3");
  EXPECT_EQ(q.black_piece[PAWN], square_bit[E3]);
  EXPECT_EQ(q.white_piece[PAWN], 0u);
  EXPECT_EQ(q.value_white_material, 0);
  Unmake(q, black);
}

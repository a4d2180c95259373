// The FEN reader, the empty position and the square/piece letter conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board_test_util.h"

using namespace board_test;

namespace {

// Only the board field, so that each test can append its own side, castling and en passant fields.
const std::string start_board = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// The record is cleared first because a plain Bitboard may hold leftover bytes. colour_before is
// set after that, since the clearing would wipe it, and it shows through when the text names no
// valid side. Unlike From_FEN, this adds no material sums.
Bitboard Read(const std::string& text, u8 colour_before = 0) {
  Bitboard p;
  Clear_Position(p);
  p.colour_move = colour_before;
  Read_FEN(p, text.c_str());
  return p;
}

}  // namespace

TEST(Fen, ClearPositionZeroesEveryField) {
  Bitboard p;
  // A nonzero pattern in each byte makes a field that Clear_Position missed show up in the
  // comparison below.
  std::memset(&p, 0xA5, sizeof p);
  Clear_Position(p);
  const Bitboard zero{};
  EXPECT_EQ(0, std::memcmp(&p, &zero, sizeof p));
}

TEST(Fen, StartPosition) {
  const Bitboard p = Read("fen " + start_board + " w KQkq - 0 1");
  Expect_Consistent(p);
  // A square's bit is 8 * rank + file, counted from a1 = 0, so the second rank fills bits 8 to 15
  // and the seventh bits 48 to 55.
  EXPECT_EQ(p.white_piece[PAWN], 0xFF00u);
  EXPECT_EQ(p.black_piece[PAWN], 0x00FF000000000000u);
  EXPECT_EQ(p.white_piece[KING], u64(1) << E1);
  EXPECT_EQ(p.black_piece[KING], u64(1) << E8);
  EXPECT_EQ(p.white_piece[QUEEN], u64(1) << D1);
  EXPECT_EQ(p.black_piece[ROOK], Squares("a8 h8"));
  EXPECT_EQ(p.white_piece[KNIGHT], Squares("b1 g1"));
  EXPECT_EQ(p.all_piece, 0xFFFF00000000FFFFu);
  EXPECT_EQ(p.white_name_from_coord[E1], KING);
  EXPECT_EQ(p.black_name_from_coord[C8], BISHOP);
  EXPECT_EQ(p.colour_move, 1);
  EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q, 4);
  EXPECT_EQ(p.taking_passage_yes, 0);
}

// The reader sets pieces, side, castling and en passant; the key, the material sums and the
// quiescence scratch set belong to other code.
TEST(Fen, LeavesKeyMaterialAndScratchAlone) {
  // Distinct nonzero markers reveal both a reset to zero and a recalculation from the pieces read.
  Bitboard p;
  Clear_Position(p);
  p.hash_key = 0x1234;
  p.value_white_material = 77;
  p.value_black_material = 88;
  p.saved_piece_set = 99;
  Read_FEN(p, "fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(p.hash_key, 0x1234u);
  EXPECT_EQ(p.value_white_material, 77);
  EXPECT_EQ(p.value_black_material, 88);
  EXPECT_EQ(p.saved_piece_set, 99u);
}

// Reading a second position leaves nothing of the first one on the board.
TEST(Fen, ReplacesThePreviousPieces) {
  Bitboard p;
  Clear_Position(p);
  // This text grants all four rights and an en passant square, and nothing is cleared between the
  // two reads. The dashes in the second text must therefore switch them off by themselves.
  Read_FEN(p, ("fen " + start_board + " w KQkq e3 0 1").c_str());
  Read_FEN(p, "fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1");
  Expect_Consistent(p);
  EXPECT_EQ(p.all_piece, Squares("e1 e8"));
  EXPECT_EQ(p.colour_move, 0);
  EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q, 0);
  EXPECT_EQ(p.taking_passage_yes, 0);
}

TEST(Fen, EnPassantField) {
  struct Case {
    const char* field;
    // File and rank count from 0, so e3 is x = 4, y = 2. The reader does not judge the square: z6
    // still sets yes to 1, and refusing it is left to FEN_Problem.
    int yes, x, y;
  };
  const Case cases[] = {
      {"-", 0, 0, 0},
      {"e3", 1, 4, 2},
      {"d6", 1, 3, 5},
      {"a3", 1, 0, 2},
      {"h6", 1, 7, 5},
      // Letters and digits off the board are stored as -1 in the unsigned bytes.
      {"z6", 1, 255, 5},
      {"e9", 1, 4, 255},
  };
  for (const Case& c : cases) {
    const Bitboard p = Read("fen 4k3/8/8/8/8/8/8/4K3 w - " + std::string(c.field) + " 0 1");
    EXPECT_EQ(p.taking_passage_yes, c.yes) << c.field;
    EXPECT_EQ(p.taking_passage_x, c.x) << c.field;
    EXPECT_EQ(p.taking_passage_y, c.y) << c.field;
  }
}

TEST(Fen, CastlingLettersInAnyOrder) {
  struct Case {
    const char* field;
    // White's rights are in capitals, black's in small letters. In KxQ the unknown x is passed
    // over and the Q after it still counts.
    int K, Q, k, q;
  };
  const Case cases[] = {
      {"-", 0, 0, 0, 0},     {"kQ", 0, 1, 1, 0},   {"qkQK", 1, 1, 1, 1},
      {"K", 1, 0, 0, 0},     {"q", 0, 0, 0, 1},    {"KxQ", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Bitboard p;
    Clear_Position(p);
    p.castling_K = p.castling_Q = p.castling_k = p.castling_q = 1;  // cleared before reading
    Read_FEN(p, ("fen " + start_board + " w " + c.field + " - 0 1").c_str());
    EXPECT_EQ(p.castling_K, c.K) << c.field;
    EXPECT_EQ(p.castling_Q, c.Q) << c.field;
    EXPECT_EQ(p.castling_k, c.k) << c.field;
    EXPECT_EQ(p.castling_q, c.q) << c.field;
  }
}

TEST(Fen, SideLetterOtherThanWOrBKeepsThePreviousSide) {
  // For w and b the side set beforehand is the opposite one, so the expected value can only come
  // from the text.
  EXPECT_EQ(Read("fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0).colour_move, 1);
  EXPECT_EQ(Read("fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1", 1).colour_move, 0);
  EXPECT_EQ(Read("fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", 0).colour_move, 0);
  EXPECT_EQ(Read("fen 4k3/8/8/8/8/8/8/4K3 W - - 0 1", 1).colour_move, 1);
  // The rest of the text is still read.
  const Bitboard p = Read("fen 4k3/8/8/8/8/8/8/4K3 x Kq e3 0 1", 1);
  EXPECT_EQ(p.castling_K + p.castling_q, 2);
  EXPECT_EQ(p.taking_passage_x, 4);
}

TEST(Fen, TextBeginningWithABlankHasNoLeadingWord) {
  const Bitboard with_word = Read("fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  const Bitboard blank = Read("  4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  // Both records were cleared before reading, so comparing their raw bytes covers all the fields
  // at once.
  EXPECT_EQ(0, std::memcmp(&with_word, &blank, sizeof blank));
  // Any first word is skipped, not only "fen".
  const Bitboard other = Read("position 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  EXPECT_EQ(0, std::memcmp(&with_word, &other, sizeof other));
}

TEST(Fen, ClocksMayBeMissing) {
  // The text ends directly after the en passant square, so that field must be complete without a
  // blank behind it.
  const Bitboard p = Read("fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b Kq e3");
  EXPECT_EQ(p.colour_move, 0);
  EXPECT_EQ(p.castling_K + p.castling_q, 2);
  EXPECT_EQ(p.castling_Q + p.castling_k, 0);
  EXPECT_EQ(p.taking_passage_yes, 1);
  EXPECT_EQ(p.taking_passage_x, 4);
  EXPECT_EQ(p.taking_passage_y, 2);
}

TEST(Fen, UnknownBoardCharacterCountsAsOneEmptySquare) {
  // The last rank adds up to eight only if x and ? take a square each: x on a1, three empty, the
  // king on e1, two empty, ? on h1. Were x skipped, the king would land on d1.
  const Bitboard p = Read("fen 4k3/8/8/8/8/8/8/x3K2? w - - 0 1");
  Expect_Consistent(p);
  EXPECT_EQ(p.all_piece, Squares("e1 e8"));
}

// Every prefix of a FEN, in a buffer exactly as long as the text, is read without touching
// memory past its end and leaves a consistent board.
TEST(Fen, TruncatedTextStaysInsideItsBuffer) {
  const std::string full = "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq e3 0 1";
  // Both ends are included: length 0 is the empty text and the last round reads the whole FEN.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    const auto text = std::make_unique<char[]>(length + 1);
    std::memcpy(text.get(), full.data(), length);
    // The terminator takes the last byte of the allocation, so one step beyond it is already
    // outside the buffer.
    text[length] = 0;
    Bitboard p;
    Clear_Position(p);
    Read_FEN(p, text.get());
    Expect_Consistent(p);
    // The answer is ignored, as many prefixes are rightly refused; the call is here for its memory
    // reads.
    FEN_Problem(text.get());
  }
  // Boards with too many squares or ranks place nothing off the board.
  for (const char* text : {"fen 4k3/8/8/8/8/8/8/4K3/8/8/pppppppp w - -", "fen 4k3pppppppppp/8/8/8/8/8/8/4K3 w",
                           "fen 88888888/8/8/8/8/8/8/8pppppppp w"}) {
    Bitboard p;
    Clear_Position(p);
    Read_FEN(p, text);
    // A piece entered in a set but not in the square codes, or the other way round, fails here.
    Expect_Consistent(p);
  }
}

TEST(Fen, LetterConversions) {
  EXPECT_EQ(File_From_Letter('a'), 0);
  EXPECT_EQ(File_From_Letter('h'), 7);
  // The backquote and i are the direct neighbours of a and h in ASCII, so they test both limits of
  // the range. The zero character is what a reader meets at the end of a text.
  for (char c : {'i', 'A', '`', '1', ' ', '\0'}) EXPECT_EQ(File_From_Letter(c), -1) << int(c);
  EXPECT_EQ(Rank_From_Digit('1'), 0);
  EXPECT_EQ(Rank_From_Digit('8'), 7);
  for (char c : {'0', '9', 'a', ' ', '\0'}) EXPECT_EQ(Rank_From_Digit(c), -1) << int(c);
  EXPECT_EQ(Letter_From_File(0), 'a');
  EXPECT_EQ(Letter_From_File(7), 'h');
  // 255 is the value an off-board file has once its -1 is stored in an unsigned byte, as for z6
  // above.
  for (int file : {-1, 8, 255}) EXPECT_EQ(Letter_From_File(file), 'o') << file;
  // The index is the piece code, with x for 0, no piece. The letters are small, as Move_Text needs
  // them for promotions such as b7a8q.
  EXPECT_EQ(std::string("xpnbrqk"), std::string({Letter_From_Piece(0), Letter_From_Piece(1), Letter_From_Piece(2),
                                                  Letter_From_Piece(3), Letter_From_Piece(4), Letter_From_Piece(5),
                                                  Letter_From_Piece(6)}));
  for (int piece : {-1, 7, 100}) EXPECT_EQ(Letter_From_Piece(piece), ' ') << piece;
}

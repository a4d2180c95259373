// Which FEN texts the position command refuses, and the castling rights it drops.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board_test_util.h"

using namespace board_test;

namespace {

const char board_reason[] = "the board is not eight ranks of eight squares";
const char king_reason[] = "each side needs exactly one king";
const char pawn_reason[] = "pawn on the first or last rank";
const char count_reason[] = "more pieces than a side can have";
const char side_reason[] = "no side to move";
const char check_reason[] = "the side not to move is in check";
const char passage_reason[] = "bad en passant square";

// The text in a heap buffer of exactly its length, so that a read past the end is caught
// by the address sanitizer.
std::string Problem(const std::string& text) {
  const auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  const char* problem = FEN_Problem(copy.get());
  return problem ? problem : "";
}

}  // namespace

TEST(FenCheck, RefusesMalformedText) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", board_reason},
      {"fen", board_reason},
      {"fen ", board_reason},
      {"fen  w - - 0 1", board_reason},
      {"fen rnbqkbnr/pppp", board_reason},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN", board_reason},
      {"fen rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", board_reason},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", board_reason},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", board_reason},
      {"fen rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", board_reason},
      {"fen rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", board_reason},
      {"fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", board_reason},
      {"fen 4k4/8/8/8/8/8/8/4K3 w - - 0 1", board_reason},
      {"fen 4k3/8/8/8/8/8/8/4K2 w - - 0 1", board_reason},
      {"fen 4k3//8/8/8/8/8/8/4K3 w - - 0 1", board_reason},
      {"fen 4k3/8/8/8/8/8/8/8 w - - 0 1", king_reason},
      {"fen 8/8/8/8/8/8/8/4K3 w - - 0 1", king_reason},
      {"fen 8/8/8/8/8/8/8/8 w - - 0 1", king_reason},
      {"fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1", king_reason},
      {"fen 3kk3/8/8/8/8/8/8/4K3 w - - 0 1", king_reason},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", king_reason},
      {"fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1", pawn_reason},
      {"fen 4k3/8/8/8/8/8/8/P3K3 w - - 0 1", pawn_reason},
      {"fen 4k2p/8/8/8/8/8/8/4K3 w - - 0 1", pawn_reason},
      {"fen 4k3/8/8/8/8/8/8/4K2p w - - 0 1", pawn_reason},
      {"fen 4k3/8/8/8/8/NNNNNNNN/PPPPPPPP/4K3 w - - 0 1", count_reason},
      {"fen 4k3/8/8/8/P7/8/PPPPPPPP/4K3 w - - 0 1", count_reason},
      {"fen 4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", count_reason},
      {"fen 4k3/8/8/8/8/8/PPPPPPPP/NNN1K3 w - - 0 1", count_reason},
      {"fen 4k3/pppppppp/bbb5/8/8/8/8/4K3 w - - 0 1", count_reason},
      {"fen 4k3/8/8/8/8/8/8/4K3", side_reason},
      {"fen 4k3/8/8/8/8/8/8/4K3 ", side_reason},
      {"fen 4k3/8/8/8/8/8/8/4K3 - - 0 1", side_reason},
      {"fen 4k3/8/8/8/8/8/8/4K3 W - - 0 1", side_reason},
      {"fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", check_reason},
      {"fen 4r1k1/8/8/8/8/8/8/4K3 b - - 0 1", check_reason},
      {"fen 4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", check_reason},
      {"fen 4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", check_reason},
      // The square passed over must sit behind the pawn that just made a double step, with
      // the square it came from empty.
      {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", passage_reason},
      {"fen 4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", passage_reason},
      {"fen 4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", passage_reason},
      {"fen 4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", passage_reason},
      {"fen 4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", passage_reason},
      {"fen 4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", passage_reason},
      {"fen 4k3/8/8/8/3Pp3/8/8/4K3 b - d6 0 1", passage_reason},
      {"fen 4k3/8/8/8/3Pp3/8/3P4/4K3 b - d3 0 1", passage_reason},
      {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - z6 0 1", passage_reason},
      {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - d9 0 1", passage_reason},
      {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - d", passage_reason},
      // A second blank before the castling field makes the castling letters the en passant
      // field.
      {"fen 4k3/8/8/8/8/8/8/4K3 w  KQkq - 0 1", "more than one blank after the side to move"},
  };
  for (const Case& c : cases) EXPECT_EQ(Problem(c.text), c.reason) << '"' << c.text << '"';
}

TEST(FenCheck, AcceptsWellFormedText) {
  const char* texts[] = {
      "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      // No clocks, and nothing after the side letter at all.
      "fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
      "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "fen 4k3/8/8/8/8/8/8/4K3 w",
      "fen 4k3/8/8/8/8/8/8/4K3 b",
      " 4k3/8/8/8/8/8/8/4K3 w - - 0 1",
      // The side to move may be in check; only the other side may not.
      "fen 4r1k1/8/8/8/8/8/8/4K3 w - - 0 1",
      "fen 4k3/8/8/8/8/8/8/4R1K1 b - - 0 1",
      // Legal en passant squares for both sides.
      "fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
      "fen 4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
      "fen 4k3/8/8/Pp6/8/8/8/4K3 w - b6 0 1",
      "fen 4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1",
      // Promoted pieces that the missing pawns account for.
      "fen 4k3/8/8/8/8/8/PPPPPP2/QQQ1K3 w - - 0 1",
      "fen 4k3/8/8/8/8/8/8/NNNBBBRK w - - 0 1",
      "fen 4k3/8/8/8/8/8/8/RRRRKRRR w - - 0 1",
      // Other characters on the board count as one empty square each.
      "fen 4k3/8/8/8/8/8/8/x3K2? w - - 0 1",
  };
  for (const char* text : texts) EXPECT_EQ(Problem(text), "") << '"' << text << '"';
}

TEST(FenCheck, DropsCastlingRightsWithoutKingOrRookAtHome) {
  struct Case {
    const char* board;
    int K, Q, k, q;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R", 1, 1, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R4K1R", 0, 0, 1, 1},
      {"r2k3r/8/8/8/8/8/8/R3K2R", 1, 1, 0, 0},
      {"r3k2r/8/8/8/8/8/8/4K2R", 1, 0, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K3", 0, 1, 1, 1},
      {"r3k3/8/8/8/8/8/8/R3K2R", 1, 1, 0, 1},
      {"4k2r/8/8/8/8/8/8/R3K2R", 1, 1, 1, 0},
      // A rook of the other colour or another piece on the corner is not the castling rook.
      {"R3k2r/8/8/8/8/8/8/r3K2R", 1, 0, 1, 0},
      {"r3k2n/8/8/8/8/8/8/R3K2N", 0, 1, 0, 1},
      {"r3K2r/8/8/8/8/8/8/R3k2R", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Bitboard p = From_FEN(std::string(c.board) + " w KQkq - 0 1");
    Drop_Impossible_Castling(p);
    EXPECT_EQ(p.castling_K, c.K) << c.board;
    EXPECT_EQ(p.castling_Q, c.Q) << c.board;
    EXPECT_EQ(p.castling_k, c.k) << c.board;
    EXPECT_EQ(p.castling_q, c.q) << c.board;
  }
  // Rights that were never granted stay off.
  Bitboard p = From_FEN("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
  Drop_Impossible_Castling(p);
  EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q, 2);
  EXPECT_EQ(p.castling_K + p.castling_q, 2);
}

// The legal move count without making the moves, against published counts and against making
// every move at every node of small trees.
#include <gtest/gtest.h>

#include "board/legal_count.h"
#include "board_test_util.h"

using namespace board_test;

namespace {

int Count(const Bitboard& p) {
  return p.colour_move ? Count_Legal_Moves<WHITE>(p) : Count_Legal_Moves<BLACK>(p);
}

// The count with the processor's population count instruction where it has one, else the
// plain count again.
template <Color Us>
int Count_Popcnt(const Bitboard& p) {
  return processor_counts_bits ? Count_Legal_Moves<Us, true>(p) : Count_Legal_Moves<Us>(p);
}

int Count_By_Making(const Bitboard& p) {
  return p.colour_move ? Count_Legal_Moves_By_Making<WHITE>(p) : Count_Legal_Moves_By_Making<BLACK>(p);
}

// Compares both counts at every node down to depth; returns the nodes visited.
template <Color Us>
long Walk(Bitboard& p, int depth, const char* fen) {
  const int want = Count_Legal_Moves_By_Making<Us>(p);
  EXPECT_EQ(Count_Legal_Moves<Us>(p), want) << fen;
  EXPECT_EQ(Count_Popcnt<Us>(p), want) << fen;
  if (depth == 0) return 1;
  long nodes = 1;
  For_Each_Legal_Move<Us>(p, [&](Move) { nodes += Walk<Side<Us>::them>(p, depth - 1, fen); });
  return nodes;
}

}  // namespace

TEST(LegalCount, PublishedRootCounts) {
  const struct {
    const char* fen;
    int moves;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 20},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 48},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 14},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 6},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 44},
      // En passant that would open the king's rank, for either colour.
      {"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", 4},
      {"8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", 6},
      // En passant that takes the pawn giving check.
      {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", 9},
      // Double check (rook and knight): only the king moves.
      {"4k3/8/3N4/8/8/8/8/4R1K1 b - - 0 1", 3},
      // Checkmate and stalemate.
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 0},
      {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 0},
  };
  for (const auto& c : cases) {
    const Bitboard p = From_FEN(c.fen);
    EXPECT_EQ(Count(p), c.moves) << c.fen;
    EXPECT_EQ(Count_By_Making(p), c.moves) << c.fen;
  }
}

// Each start position puts one rule under pressure in many variations.
TEST(LegalCount, AgreesWithMakingEveryMoveAtEveryNode) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",  // castling, pins
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",                             // en passant on the king's rank
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",      // checks, promotions
      "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1",                              // castling through attacks
      "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",                                   // en passant giving check
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",                               // promotions both ways
      "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",                                    // en passant pinned on a diagonal
  };
  for (const char* fen : fens) {
    Bitboard p = From_FEN(fen);
    const long nodes = p.colour_move ? Walk<WHITE>(p, 3, fen) : Walk<BLACK>(p, 3, fen);
    EXPECT_GT(nodes, 100) << fen;
  }
}

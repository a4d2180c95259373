#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "board/check.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "board_test_util.h"

namespace {

Bitboard From_FEN(const char* fen) {
  Bitboard p = board_test::From_FEN(fen);
  Full_Hash_Key(p);
  return p;
}

// Walks the tree and checks at every node that the incremental key and placement sum equal
// their full computations and that unmake restores the record byte for byte.
template <Color Us>
void Walk(Bitboard& p, int depth, int& checked) {
  MoveList list;
  Generate_Captures<Us>(list, p);
  Generate_Quiet<Us>(list, p);
  UndoRecord undo;
  for (int i = 0; i < list.count; ++i) {
    const Bitboard before = p;
    Make_Move<Us>(p, list.move, u8(i), undo);
    const u64 incremental = Key_After_Move<Us>(before.hash_key, list.move[i], p, undo);
    Bitboard full = p;
    ASSERT_EQ(incremental, Full_Hash_Key(full)) << "move " << std::hex << list.move[i];
    ASSERT_EQ(p.minor_placement, Minor_Placement_Sum(p)) << "move " << std::hex << list.move[i];
    ++checked;
    if (depth > 1 && !King_Attacked<Us>(p)) {
      p.hash_key = incremental;
      Walk<Side<Us>::them>(p, depth - 1, checked);
      p.hash_key = before.hash_key;
    }
    Unmake_Move<Us>(p, list.move, u8(i), undo);
    ASSERT_EQ(0, std::memcmp(&before, &p, sizeof p)) << "move " << std::hex << list.move[i];
  }
}

}  // namespace

TEST(Keys, IncrementalKeyAndSumMatchFullComputationAndUnmakeRestores) {
  Zobrist_Init();
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  for (const char* fen : fens) {
    Bitboard p = From_FEN(fen);
    int checked = 0;
    Walk<WHITE>(p, 3, checked);
    EXPECT_GT(checked, 1000) << fen;
  }
}

namespace {

// The key the library generator's next five values make.
u64 Next_Key() {
  u64 r[5];
  for (u64& v : r) v = u64(std::rand());
  return r[0] ^ (r[1] << 15) ^ (r[2] << 31) ^ (r[3] << 47) ^ (r[4] << 59);
}

// The tables as a fresh process fills them on its first `uci`: an unseeded generator starts
// as if seeded with 1. Seeding here keeps the test independent of what ran before.
void Init_As_First_Uci() {
  std::srand(1);
  Zobrist_Init();
}

const char start_fen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST(Keys, PieceKeysComeFromTheLibraryGenerator) {
  std::srand(1);
  const int first[5] = {std::rand(), std::rand(), std::rand(), std::rand(), std::rand()};
  EXPECT_EQ(first[0], 1804289383);
  EXPECT_EQ(first[1], 846930886);
  EXPECT_EQ(first[2], 1681692777);
  EXPECT_EQ(first[3], 1714636915);
  EXPECT_EQ(first[4], 1957747793);

  std::srand(1);
  u64 expected[2][7][64] = {};
  for (int colour = 0; colour < 2; ++colour)
    for (int piece = 1; piece <= 6; ++piece)
      for (int square = 0; square < 64; ++square) expected[colour][piece][square] = Next_Key();
  const u64 after_second = Next_Key();

  Init_As_First_Uci();
  EXPECT_EQ(zobrist_piece[BLACK][PAWN][A1], 0x1e27d5097a684567u);
  EXPECT_EQ(0, std::memcmp(expected, zobrist_piece, sizeof expected));
  // A second `uci` continues the sequence.
  Zobrist_Init();
  EXPECT_EQ(zobrist_piece[BLACK][PAWN][A1], after_second);
  for (int colour = 0; colour < 2; ++colour)
    for (int square = 0; square < 64; ++square) EXPECT_EQ(zobrist_piece[colour][0][square], 0u);
}

TEST(Keys, FullKey) {
  Init_As_First_Uci();
  Bitboard start = From_FEN(start_fen);
  EXPECT_EQ(start.hash_key, 0x331c6b363adbd50au);
  Bitboard black = From_FEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(start.hash_key ^ black.hash_key, zobrist_side);

  // Only the terms of the fields that are set: two kings, castling flags, en passant.
  Bitboard p = From_FEN("4k3/8/8/8/8/8/8/4K3 b Kq e3 0 1");
  const u64 kings = zobrist_piece[WHITE][KING][E1] ^ zobrist_piece[BLACK][KING][E8];
  const u64 passage = 0xa3853b80f17f58eeULL ^ (0x5b23e522e4b1b4efULL ^ 4) ^ (0x934e1de72d36d310ULL ^ 2);
  EXPECT_EQ(p.hash_key, kings ^ 0xb3598055ce64a656ULL ^ 0xd4490ad346f14431ULL ^ passage);
  p.castling_Q = p.castling_k = 1;
  p.castling_K = p.castling_q = 0;
  p.taking_passage_yes = 0;
  p.colour_move = 1;
  EXPECT_EQ(Full_Hash_Key(p), kings ^ 0x12a8f886af9418c2ULL ^ 0x1877b67e57a764d5ULL ^ 0x7c0228dd624ec390ULL);
  EXPECT_EQ(p.hash_key, Full_Hash_Key(p));
}

// The key after a move, from the key before it, equals the full key of the new position; a
// double step brings in the en passant term and castling the keys of the rights it ends.
TEST(Keys, UpdateHashKey) {
  Init_As_First_Uci();
  struct Case {
    const char* fen;
    const char* move;
    u64 piece_terms;  // expected XOR of the piece terms, 0 to skip that check
  };
  const auto& w = zobrist_piece[WHITE];
  const auto& b = zobrist_piece[BLACK];
  const Case cases[] = {
      {start_fen, "e2e4", w[PAWN][E2] ^ w[PAWN][E4]},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e7e5", b[PAWN][E7] ^ b[PAWN][E5]},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", w[KING][E1] ^ w[KING][G1] ^ w[ROOK][H1] ^ w[ROOK][F1]},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", b[KING][E8] ^ b[KING][C8] ^ b[ROOK][A8] ^ b[ROOK][D8]},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", w[ROOK][A1] ^ w[ROOK][A8] ^ b[ROOK][A8]},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", w[PAWN][E5] ^ w[PAWN][D6] ^ b[PAWN][D5]},
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", b[PAWN][D4] ^ b[PAWN][E3] ^ w[PAWN][E4]},
      {"r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1", "g7h8n", w[PAWN][G7] ^ w[KNIGHT][H8] ^ b[ROOK][H8]},
      {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "d2d1r", b[PAWN][D2] ^ b[ROOK][D1]},
  };
  for (const Case& c : cases) {
    Bitboard p = From_FEN(c.fen);
    const Bitboard before = p;
    MoveList list = board_test::Generate_All(p);
    const bool white = p.colour_move;
    const int index = board_test::Find(list, c.move);
    ASSERT_GE(index, 0) << c.move;
    UndoRecord undo;
    if (white) Make_Move_White(p, list.move, u8(index), undo);
    else Make_Move_Black(p, list.move, u8(index), undo);
    Update_Hash_Key(white, u8(index), list, p, undo);
    Bitboard full = p;
    EXPECT_EQ(p.hash_key, Full_Hash_Key(full)) << c.fen << ' ' << c.move;

    u64 rights = 0;
    if (p.castling_K != before.castling_K) rights ^= zobrist_castling_K;
    if (p.castling_Q != before.castling_Q) rights ^= zobrist_castling_Q;
    if (p.castling_k != before.castling_k) rights ^= zobrist_castling_k;
    if (p.castling_q != before.castling_q) rights ^= zobrist_castling_q;
    u64 passage = 0;
    if (before.taking_passage_yes) passage ^= Passage_Key(before.taking_passage_x, before.taking_passage_y);
    if (p.taking_passage_yes) passage ^= Passage_Key(p.taking_passage_x, p.taking_passage_y);
    EXPECT_EQ(p.hash_key ^ before.hash_key, c.piece_terms ^ zobrist_side ^ rights ^ passage) << c.move;
  }
  // The double step's term is the e3 square: file 4, rank 2.
  EXPECT_EQ(Passage_Key(4, 2), 0xa3853b80f17f58eeULL ^ (0x5b23e522e4b1b4efULL ^ 4) ^ (0x934e1de72d36d310ULL ^ 2));
}

TEST(Keys, HistoriesStartWithTheirSlotNumbers) {
  History_Reset();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(game_history[i], u64(i));
  History_Store(0xabcdef, 44);
  EXPECT_EQ(game_ply, 44);
  EXPECT_EQ(game_history[44], 0xabcdefu);
  EXPECT_EQ(game_history[43], 43u);
}

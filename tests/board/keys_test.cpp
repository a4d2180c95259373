#include <gtest/gtest.h>

#include <cstring>

#include "board/check.h"
#include "board/movegen.h"
#include "board/zobrist.h"

namespace {

Bitboard From_FEN(const char* fen) {
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, (std::string("fen ") + fen).c_str());
  Full_Hash_Key(p);
  return p;
}

// Walks the tree and checks at every node that the incremental key equals the full key and
// that unmake restores the record byte for byte.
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

TEST(Keys, IncrementalKeyMatchesFullKeyAndUnmakeRestores) {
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

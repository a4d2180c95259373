#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "eval/evaluate.h"

namespace {

// The cache every evaluation here goes through, as one search thread has it.
eval_detail::Pawn_Cache cache;


Bitboard Kings_And_Pawns(u64 white_pawns, u64 black_pawns) {
  Bitboard b;
  Clear_Position(b);
  Read_FEN(b, "fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  for (u64 set = white_pawns; set; set &= set - 1) {
    const int s = Lowest_Bit(set);
    b.white_piece[PAWN] |= square_bit[s];
    b.all_white_piece |= square_bit[s];
    b.white_name_from_coord[s] = PAWN;
  }
  for (u64 set = black_pawns; set; set &= set - 1) {
    const int s = Lowest_Bit(set);
    b.black_piece[PAWN] |= square_bit[s];
    b.all_black_piece |= square_bit[s];
    b.black_name_from_coord[s] = PAWN;
  }
  b.all_piece = b.all_white_piece | b.all_black_piece;
  b.value_white_material = White_Material(b);
  b.value_black_material = Black_Material(b);
  return b;
}

}  // namespace

// Two structures that share a slot, scored in turn: each must get its own terms, never the
// other's, however often they evict each other.
TEST(PawnCache, StructuresSharingASlotKeepTheirOwnTerms) {
  constexpr u64 white = square_bit[D2] | square_bit[E4];
  std::vector<u64> seen(std::size(cache.entry), 0);
  u64 first = 0, second = 0;
  for (int a = A3; a <= H7 && !second; ++a)
    for (int b = a + 1; b <= H7 && !second; ++b) {
      const u64 pawns = square_bit[a] | square_bit[b];
      u64& earlier = seen[eval_detail::Pawn_Index(white, pawns)];
      if (earlier && Evaluate_From_Scratch(Kings_And_Pawns(white, pawns)) !=
                         Evaluate_From_Scratch(Kings_And_Pawns(white, earlier))) {
        first = earlier;
        second = pawns;
      }
      earlier = pawns;
    }
  ASSERT_NE(second, 0u) << "no two structures share a slot";

  const Bitboard one = Kings_And_Pawns(white, first);
  const Bitboard other = Kings_And_Pawns(white, second);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Evaluate(one, cache), Evaluate_From_Scratch(one));
    EXPECT_EQ(Evaluate(one, cache), Evaluate_From_Scratch(one));  // now a hit
    EXPECT_EQ(Evaluate(other, cache), Evaluate_From_Scratch(other));
  }
}

// The stored placement is per table: the same pawns with the king moved, or the phase turned,
// must pick another sum from the same entry.
TEST(PawnCache, HitFollowsKingAndPhase) {
  struct Setup {
    const char* fen;
    u16 black_material;
  };
  const Setup setups[] = {
      {"4k3/pp4pp/8/8/3PP3/1P4P1/P4P1P/6K1", 3000}, {"4k3/pp4pp/8/8/3PP3/1P4P1/P4P1P/2K5", 3000},
      {"4k3/pp4pp/8/8/3PP3/1P4P1/P4P1P/4K3", 3000}, {"4k3/pp4pp/8/8/3PP3/1P4P1/P4P1P/4K3", 1800},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.fen);
    Bitboard b;
    Clear_Position(b);
    Read_FEN(b, (std::string("fen ") + s.fen + " w - - 0 1").c_str());
    b.value_white_material = White_Material(b);
    b.value_black_material = s.black_material;
    EXPECT_EQ(Evaluate(b, cache), Evaluate_From_Scratch(b));
  }
}

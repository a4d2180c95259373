// The constant square tables, the bit scans and the nearest-blocker rules built on them.
#include <gtest/gtest.h>

#include <string>

#include "board_test_util.h"

using namespace board_test;

namespace {

// Adds up the entries of all 64 origin squares, so a target is counted once for each square that
// reaches it. The totals checked below therefore count ordered pairs of squares, not distinct
// targets.
u64 Total_Squares(const std::array<u64, 64>& table) {
  u64 total = 0;
  for (u64 set : table) total += Pop_Count(set);
  return total;
}

}  // namespace

TEST(Tables, ExampleEntries) {
  struct Case {
    const char* name;
    // A reference, so the rows point at the real tables and copy none of the 64 entries.
    const std::array<u64, 64>& table;
    const char* square;
    const char* squares;
  };
  const Case cases[] = {
      {"north", ray_north, "d4", "d5 d6 d7 d8"},
      {"north", ray_north, "a1", "a2 a3 a4 a5 a6 a7 a8"},
      {"south", ray_south, "h8", "h1 h2 h3 h4 h5 h6 h7"},
      {"south", ray_south, "d4", "d3 d2 d1"},
      {"east", ray_east, "a1", "b1 c1 d1 e1 f1 g1 h1"},
      {"east", ray_east, "d4", "e4 f4 g4 h4"},
      {"west", ray_west, "h8", "a8 b8 c8 d8 e8 f8 g8"},
      {"west", ray_west, "d4", "a4 b4 c4"},
      {"north-east", ray_north_east, "a1", "b2 c3 d4 e5 f6 g7 h8"},
      {"north-east", ray_north_east, "d4", "e5 f6 g7 h8"},
      {"north-east", ray_north_east, "g1", "h2"},
      {"north-west", ray_north_west, "h1", "g2 f3 e4 d5 c6 b7 a8"},
      {"north-west", ray_north_west, "d4", "c5 b6 a7"},
      {"south-east", ray_south_east, "a8", "b7 c6 d5 e4 f3 g2 h1"},
      {"south-east", ray_south_east, "d4", "e3 f2 g1"},
      {"south-west", ray_south_west, "h8", "g7 f6 e5 d4 c3 b2 a1"},
      {"south-west", ray_south_west, "d4", "c3 b2 a1"},
      {"knight", knight_attacks, "a1", "b3 c2"},
      {"knight", knight_attacks, "d4", "c2 e2 b3 f3 b5 f5 c6 e6"},
      {"knight", knight_attacks, "h8", "g6 f7"},
      {"knight", knight_attacks, "b7", "a5 c5 d6 d8"},
      {"king", king_attacks, "a1", "b1 a2 b2"},
      {"king", king_attacks, "h8", "g7 h7 g8"},
      {"king", king_attacks, "e4", "d3 e3 f3 d4 f4 d5 e5 f5"},
  };
  // Both sides are bit sets, so the order in which a row lists its squares does not matter. The
  // failure text adds the table and the origin square, because the sets alone would print as plain
  // numbers.
  for (const Case& c : cases)
    EXPECT_EQ(c.table[Square_Of(c.square)], Squares(c.squares)) << c.name << ' ' << c.square;
  // Raw numbers pin the bit layout without the help of Squares, which could otherwise share a
  // mistake with the tables. With a1 as bit 0 and one rank as eight bits, a2 to a8 are bits 8, 16
  // and so on up to 56.
  EXPECT_EQ(ray_north[A1], 0x0101010101010100u);
  EXPECT_EQ(ray_east[A1], 0xFEu);
  // Bits 10 and 17, which are c2 and b3.
  EXPECT_EQ(knight_attacks[A1], 0x20400u);
  // Bits 1, 8 and 9, which are b1, a2 and b2.
  EXPECT_EQ(king_attacks[A1], 0x302u);
}

// No ray wraps around an edge: every ray pointing off the board from an edge square is empty,
// and each direction holds the number of squares the board geometry gives.
TEST(Tables, RaysStopAtTheEdge) {
  // i is a file in the first three checks, where 56 + i walks the last rank, and a rank in the
  // other two, where 8 * i and 8 * i + 7 walk the a- and h-files. OR-ing several rays lets one
  // comparison with zero cover them all.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ray_north[56 + i], 0u) << i;
    EXPECT_EQ(ray_north_east[56 + i] | ray_north_west[56 + i], 0u) << i;
    EXPECT_EQ(ray_south[i] | ray_south_east[i] | ray_south_west[i], 0u) << i;
    EXPECT_EQ(ray_west[8 * i] | ray_north_west[8 * i] | ray_south_west[8 * i], 0u) << i;
    EXPECT_EQ(ray_east[8 * i + 7] | ray_north_east[8 * i + 7] | ray_south_east[8 * i + 7], 0u) << i;
  }
  // Along one line of eight squares the rays hold 7 + 6 + ... + 0 = 28 squares, and there are
  // eight such lines: 8 * 28 = 224.
  for (const auto* ray : {&ray_north, &ray_south, &ray_east, &ray_west}) EXPECT_EQ(Total_Squares(*ray), 224u);
  // A diagonal step of length k fits on the board from (8 - k) * (8 - k) squares, so the sum is 49
  // + 36 + 25 + 16 + 9 + 4 + 1 = 140.
  for (const auto* ray : {&ray_north_east, &ray_north_west, &ray_south_east, &ray_south_west})
    EXPECT_EQ(Total_Squares(*ray), 140u);
  // Each of the eight jumps fits from 6 * 7 = 42 squares, and 8 * 42 = 336.
  EXPECT_EQ(Total_Squares(knight_attacks), 336u);
  // Four straight steps fit from 56 squares each and four diagonal ones from 49 each: 224 + 196 =
  // 420.
  EXPECT_EQ(Total_Squares(king_attacks), 420u);
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(square_bit[s], u64(1) << s);
    // The union of all eight rays must leave out the origin. The nearest-blocker formula relies on
    // this, since it removes the blocker's own bit separately.
    const u64 all = ray_north[s] | ray_south[s] | ray_east[s] | ray_west[s] | ray_north_east[s] |
                    ray_north_west[s] | ray_south_east[s] | ray_south_west[s];
    EXPECT_EQ(all & square_bit[s], 0u) << s;
  }
}

// Opposite directions mirror each other, and knight and king steps are symmetric.
TEST(Tables, OppositeDirectionsAgree) {
  for (int s = 0; s < 64; ++s)
    for (int t = 0; t < 64; ++t) {
      // Each ordered pair is tried: t lies on a ray from s exactly when s lies on the opposite ray
      // from t. Comparing with != 0 turns the masked bits into booleans, as the two bits sit at
      // different positions.
      const u64 bs = square_bit[s], bt = square_bit[t];
      EXPECT_EQ((ray_north[s] & bt) != 0, (ray_south[t] & bs) != 0) << s << ' ' << t;
      EXPECT_EQ((ray_east[s] & bt) != 0, (ray_west[t] & bs) != 0) << s << ' ' << t;
      EXPECT_EQ((ray_north_east[s] & bt) != 0, (ray_south_west[t] & bs) != 0) << s << ' ' << t;
      EXPECT_EQ((ray_north_west[s] & bt) != 0, (ray_south_east[t] & bs) != 0) << s << ' ' << t;
      EXPECT_EQ((knight_attacks[s] & bt) != 0, (knight_attacks[t] & bs) != 0) << s << ' ' << t;
      EXPECT_EQ((king_attacks[s] & bt) != 0, (king_attacks[t] & bs) != 0) << s << ' ' << t;
      // The pawn tables are mirrors only between the second and seventh ranks. A black pawn on a2
      // attacks b1, for instance, while the white entry for b1 is empty, so the pair would
      // disagree.
      if (s >= 8 && s < 56 && t >= 8 && t < 56) {
        EXPECT_EQ((white_pawn_attacks[s] & bt) != 0, (black_pawn_attacks[t] & bs) != 0) << s << ' ' << t;
      }
    }
}

TEST(Tables, PawnCaptureTargets) {
  EXPECT_EQ(white_pawn_attacks[A2], Squares("b3"));
  EXPECT_EQ(white_pawn_attacks[E4], Squares("d5 f5"));
  EXPECT_EQ(white_pawn_attacks[H7], Squares("g8"));
  EXPECT_EQ(black_pawn_attacks[A2], Squares("b1"));
  EXPECT_EQ(black_pawn_attacks[E4], Squares("d3 f3"));
  EXPECT_EQ(black_pawn_attacks[H7], Squares("g6"));
  // The square constants run upwards along a rank, so A1 to H1 is 0 to 7. Both colours hold empty
  // entries there.
  for (int s = A1; s <= H1; ++s) {
    EXPECT_EQ(white_pawn_attacks[s], 0u) << s;
    EXPECT_EQ(black_pawn_attacks[s], 0u) << s;
  }
  for (int s = A2; s <= H7; ++s) {
    // An edge file leaves one capture square, any other file two. A wrapped capture would give two
    // on the a- or h-file.
    EXPECT_EQ(Pop_Count(white_pawn_attacks[s]), File_Of(s) == 0 || File_Of(s) == 7 ? 1 : 2) << s;
    // The count alone would accept wrong squares, so these checks also tie each capture to the
    // forward diagonals of its colour. The king test below then limits the white ones to a single
    // step.
    EXPECT_EQ(white_pawn_attacks[s] & ~(ray_north_east[s] | ray_north_west[s]), 0u) << s;
    EXPECT_EQ(black_pawn_attacks[s] & ~(ray_south_east[s] | ray_south_west[s]), 0u) << s;
    EXPECT_EQ(white_pawn_attacks[s] & king_attacks[s], white_pawn_attacks[s]) << s;
  }
}

TEST(Tables, PieceValues) {
  // Indices 0 and 6 are worth nothing; the other five carry the values the material sums are built
  // from.
  const int expected[7] = {0, 100, 400, 400, 600, 1200, 0};
  for (int piece = 0; piece < 7; ++piece) EXPECT_EQ(piece_value[piece], expected[piece]) << piece;
}

TEST(Tables, BitScans) {
  // A set with one bit must give the same index from both scans, here at each end of the word.
  EXPECT_EQ(Lowest_Bit(1), 0);
  EXPECT_EQ(Highest_Bit(1), 0);
  EXPECT_EQ(Lowest_Bit(u64(1) << 63), 63);
  EXPECT_EQ(Highest_Bit(u64(1) << 63), 63);
  // The squares are 18, 45 and 63, so the lowest is c3. In the next line they are 0, 18 and 45,
  // and the highest is f6.
  EXPECT_EQ(Lowest_Bit(Squares("c3 f6 h8")), C3);
  EXPECT_EQ(Highest_Bit(Squares("a1 c3 f6")), F6);
  EXPECT_EQ(Pop_Count(~u64(0)), 64);
}

// The 32-bit build scans and counts by halves, and the count takes the processor's instruction
// where there is one; each half empty, full or split at the seam.
TEST(Tables, BitScansByHalves) {
  // No set is zero, because the compiler builtins used as the reference have no defined result for
  // zero. The value u64(3) << 31 sets bits 31 and 32, one on each side of the seam.
  const u64 sets[] = {1, u64(1) << 31, u64(1) << 32, u64(1) << 63, 0xFFFFFFFFu, 0xFFFFFFFF00000000u, ~u64(0),
                      u64(3) << 31, 0x8000000000000001u, 0x0000100000200000u, 0x00F0000000000F00u};
  for (u64 set : sets) {
    EXPECT_EQ(Lowest_Bit_Halves(set), __builtin_ctzll(set)) << std::hex << set;
    // The builtin counts leading zeros, so 63 minus that count is the index of the top bit.
    EXPECT_EQ(Highest_Bit_Halves(set), 63 - __builtin_clzll(set)) << std::hex << set;
    const int count = __builtin_popcountll(set);
    EXPECT_EQ(Pop_Count_32(u32(set)) + Pop_Count_32(u32(set >> 32)), count) << std::hex << set;
    EXPECT_EQ(Pop_Count_64(set), count) << std::hex << set;
    // Running the instruction on a processor that lacks it would stop the program, so this check
    // depends on the flag.
    if (processor_counts_bits) {
      EXPECT_EQ(Pop_Count_Instruction(set), count) << std::hex << set;
    }
  }
}

// The nearest blocker: lowest square on rays that grow away from their origin, highest on the
// others; the empty run between is ray[s] ^ ray[b] ^ bit[b].
TEST(Tables, NearestBlocker) {
  struct Case {
    Direction direction;
    const char* from;
    const char* pieces;
    const char* nearest;
    const char* between;
  };
  const Case cases[] = {
      {NORTH, "a1", "a3 a6", "a3", "a2"},
      {WEST, "h1", "b1 e1", "e1", "f1 g1"},
      {SOUTH, "d8", "d1 d5", "d5", "d7 d6"},
      {EAST, "a4", "g4 c4", "c4", "b4"},
      {NORTH_EAST, "b2", "f6 d4", "d4", "c3"},
      {NORTH_WEST, "h2", "e5 c7", "e5", "g3 f4"},
      {SOUTH_WEST, "g7", "b2 d4", "d4", "f6 e5"},
      {SOUTH_EAST, "a8", "g2 c6", "c6", "b7"},
      {SOUTH_EAST, "a8", "b7", "b7", ""},
  };
  for (const Case& c : cases) {
    const int s = Square_Of(c.from);
    // Cutting the pieces down to the ray first matters: the scan would otherwise pick up a piece
    // that does not stand on this line.
    const u64 blockers = Ray(c.direction)[s] & Squares(c.pieces);
    // An empty set has no nearest piece, and b would then be a meaningless index into the ray
    // table, so the test stops here.
    ASSERT_NE(blockers, 0u) << c.from;
    // West from h1 with pieces on b1 and e1 gives bits 1 and 4. The ray runs towards lower
    // indices, so the highest bit, e1, is the nearest.
    const int b = Grows(c.direction) ? Lowest_Bit(blockers) : Highest_Bit(blockers);
    EXPECT_EQ(Square_Name(b), c.nearest) << c.from << ' ' << c.pieces;
    // From a1 with the blocker a3, the ray a2 to a8 XOR the ray a4 to a8 leaves a2 and a3, and the
    // blocker's bit takes a3 away. An adjacent blocker, as in the last row, leaves nothing.
    EXPECT_EQ(Ray(c.direction)[s] ^ Ray(c.direction)[b] ^ square_bit[b], Squares(c.between)) << c.from;
  }
  // The template form picks its scan at compile time and takes a set already limited to one ray.
  // North-west grows, so of e5 (36) and c7 (50) the lower wins; south-west shrinks, so of b2 (9)
  // and d4 (27) the higher does.
  EXPECT_EQ(Nearest<NORTH>(Squares("a3 a6")), A3);
  EXPECT_EQ(Nearest<WEST>(Squares("b1 e1")), E1);
  EXPECT_EQ(Nearest<SOUTH_WEST>(Squares("b2 d4")), D4);
  EXPECT_EQ(Nearest<NORTH_WEST>(Squares("e5 c7")), E5);
}

/*
 * Evaluates positions built from FEN board fields and compares the scores with exact expected
 * numbers, positive when White stands better. Board fills a record, Evaluate scores it through one
 * pawn cache shared by the score tests, and Expect_Scores runs a table of cases this way. Other
 * tests swap the colours of a position and expect the negated score, or read material sums and
 * square tables directly. The last ones go through large sets of generated boards and require the
 * fast rook and king code to agree with slower counting versions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>

#include "eval/evaluate.h"

namespace {

// The cache every evaluation here goes through, as one search thread has it.
eval_detail::Pawn_Cache pawns;


// No material sum is negative, so -1 can stand for "not forced". The parameters of Board are int
// for this reason; a u16 could not hold the marker.
constexpr int computed = -1;

// Sets up a board field; the material sums come from the pieces unless a case forces one (the
// phase reads only the sum).
Bitboard Board(const std::string& fen, int white_material = computed, int black_material = computed) {
  // The board must be cleared and read before the sums are taken, since they are counted from its
  // pieces. Every position has White to move and no castling rights.
  Bitboard b;
  Clear_Position(b);
  Read_FEN(b, ("fen " + fen + " w - - 0 1").c_str());
  b.value_white_material = white_material == computed ? White_Material(b) : u16(white_material);
  b.value_black_material = black_material == computed ? Black_Material(b) : u16(black_material);
  return b;
}

// Ranks mirrored and colours swapped.
std::string Flip(const std::string& fen) {
  // Each finished rank is put in front of those before it, which reverses the rank order. The
  // slash added to the input makes the loop flush the last rank too. For example,
  // "4k3/8/7B/8/8/8/8/4K3" becomes "4k3/8/8/8/8/7b/8/4K3".
  std::string out;
  std::string rank;
  for (char c : fen + "/") {
    if (c == '/') {
      out = rank + (out.empty() ? "" : "/") + out;
      rank.clear();
    } else {
      // Digits are not upper case, so they reach toupper, which returns them unchanged. The cast
      // to unsigned char is there because isupper is undefined for negative values.
      rank += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                          : static_cast<char>(std::toupper(c));
    }
  }
  return out;
}

// The last two members default to the marker, so a row names a sum only when it wants to force the
// phase. To force Black's sum alone it must still write computed for White's.
struct Case {
  const char* what;
  const char* fen;
  i32 score;
  int white_material = computed;
  int black_material = computed;
};

// The trace adds the case's description to a failure, which otherwise would show only two numbers.
// The cache is not reset between cases, so a score must not depend on the positions evaluated
// before it.
void Expect_Scores(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Evaluate(Board(c.fen, c.white_material, c.black_material), pawns), c.score);
  }
}

const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

}  // namespace

TEST(Evaluate, KnownPositions) {
  // Piece values are not part of the score: a rook on d1 adds 7, one for each square from d2 to
  // d8, although the material sum counts 600 for it. The start position scores 0, so a row one
  // move away from it shows the effect of that move directly, as in 16 - 20 = -4 for 1.e4.
  const Case cases[] = {
      {"start position", start, 0},
      {"1.e4: centre pawn 16, hole on e2 -20", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", -4},
      {"1.Nc3", "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR", 12},
      {"kings on the rim", "4k3/8/8/8/8/8/8/4K3", 0},
      {"king d4 against king e8", "4k3/8/8/8/3K4/8/8/8", 3},
      {"black king d5 against king e1", "8/8/8/3k4/8/8/8/4K3", -3},
      {"lone pawn e2", "4k3/8/8/8/8/8/4P3/4K3", 30},
      {"lone pawn e7", "k7/4P3/8/8/8/8/8/4K3", 180},
      {"lone black pawn e2", "4k3/8/8/8/8/8/4p3/4K3", -180},
      {"own pawn in front keeps the file free, doubled once", "4k3/8/8/8/8/4P3/4P3/4K3", 80},
      {"tripled is still one doubled file", "4k3/8/8/8/4P3/4P3/4P3/4K3", 155},
      {"enemy pawn on a neighbour file stops the passed bonus", "4k3/8/8/3p4/8/8/4P3/4K3", -15},
      {"a-file: no 10 for the missing file, still passed", "4k3/P7/8/8/8/8/8/4K3", 170},
      {"h-pawn with the g-file closed", "8/5p2/5kp1/8/3K4/8/5PPP/8", 1},
      {"king f1 shuts in the h1 rook", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1KNR", -50},
      {"king h1 beside the g1 rook", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BRK", 30},
      {"king c1 shuts in the a1 rook", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1KQ1BNR", -20},
      {"so does king d1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R2K1BNR", -50},
      {"rook d1 sees d2 to d8", "4k3/8/8/8/8/8/8/3RK3", 7},
      {"rook counts the enemy blocker, not beyond", "4k3/8/3p4/8/3R4/8/8/4K3", -55},
      {"middle game after an exchange on d5", "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2N1PN2/PP3PPP/R2QKB1R", -56},
  };
  Expect_Scores(cases);
}

// The lone e5 pawn and the e1 king switch tables together at the boundary; the black position
// is the mirror.
TEST(Evaluate, PhaseBoundaryIs1800) {
  // A side's phase follows the opponent's sum: raising Black's from 1800 to 1801 takes White's
  // score from 90 to 10. White's own pawn adds 100 to White's sum without moving the boundary, so
  // the two sums are not added together.
  const Case cases[] = {
      {"white at 1800: endgame", "4k3/8/8/4P3/8/8/8/4K3", 90, computed, 1800},
      {"white at 1801: middle game", "4k3/8/8/4P3/8/8/8/4K3", 10, computed, 1801},
      {"black at 1800: endgame", "4k3/8/8/8/4p3/8/8/4K3", -90, 1800, computed},
      {"black at 1801: middle game", "4k3/8/8/8/4p3/8/8/4K3", -10, 1801, computed},
  };
  Expect_Scores(cases);
}

// Pawns on g6 and b5 earn 4 + 0 on the queenside-king table, 0 + 3 on the kingside one and
// nothing on the centre one, on top of 150 for free files; the king adds its square and shelter.
TEST(Evaluate, PawnTableFollowsTheKing) {
  // The terms are written in the order king square, shelter, pawn table, free files. For a1 that
  // is 30 - 40 + 4 + 150 = 144. Each missing shelter pawn costs 20: the corner kings lack two, the
  // others three. The forced 3000 keeps White in the middle game, where these tables apply;
  // without a king its two terms drop out and 154 remains.
  const Case cases[] = {
      {"a1: queenside", "4k3/8/6P1/1P6/8/8/8/K7", 30 - 40 + 4 + 150, computed, 3000},
      {"c1: queenside", "4k3/8/6P1/1P6/8/8/8/2K5", 30 - 60 + 4 + 150, computed, 3000},
      {"d1: centre", "4k3/8/6P1/1P6/8/8/8/3K4", 0 - 60 + 0 + 150, computed, 3000},
      {"f1: centre", "4k3/8/6P1/1P6/8/8/8/5K2", 0 - 60 + 0 + 150, computed, 3000},
      {"g1: kingside", "4k3/8/6P1/1P6/8/8/8/6K1", 30 - 60 + 3 + 150, computed, 3000},
      {"h1: kingside", "4k3/8/6P1/1P6/8/8/8/7K", 30 - 40 + 3 + 150, computed, 3000},
      {"g2: centre", "4k3/8/6P1/1P6/8/8/6K1/8", -15 - 60 + 0 + 150, computed, 3000},
      {"no king: as if on a1", "4k3/8/6P1/1P6/8/8/8/8", 4 + 150, computed, 3000},
  };
  Expect_Scores(cases);
}

// Shelter squares are taken by index; only indices off the array are guarded, and those count
// as missing pawns.
TEST(Evaluate, ShelterEdges) {
  // A white king's shelter squares are its index plus 7, 8 and 9, a black king's its index minus
  // these. From a2 (8) that gives 15, 16 and 17: h2, a3 and b3. Taking h2 away loses the 20 the
  // pawn earned and costs 20 more as a missing shelter pawn, so 95 becomes 55. From d8 (59) the
  // results are 66 to 68, beyond the last index 63, and all three count as missing.
  const Case cases[] = {
      {"king a2 counts h2, a3, b3", "4k3/8/8/8/8/PP6/K6P/8", -15 + 40 + 50 + 20, computed, 3000},
      {"king a2 without h2", "4k3/8/8/8/8/PP6/K7/8", -15 - 20 + 40 + 50, computed, 3000},
      {"black king a7 counts h5, a6, b6", "8/k7/pp6/7p/8/8/8/4K3", 15 - 40 - 50 - 50, 3000, computed},
      {"black king h8: a8 is not a shelter square", "7k/6pp/8/8/8/8/8/4K3", -30 - 30 - 20, 3000, computed},
      {"white king d8: all three off the board", "3K4/8/8/8/8/8/8/k7", -20 - 60, computed, 3000},
      {"white king a8: h8 empty, two off the board", "K7/8/8/8/8/8/8/4k3", -20 - 60, computed, 3000},
      {"white king h8: all three off the board", "7K/8/8/8/8/8/8/4k3", -20 - 60, computed, 3000},
      {"black king d1: all three off the board", "4K3/8/8/8/8/8/8/3k4", 20 + 60, 3000, computed},
      {"black king h1: a1 empty, two off the board", "4K3/8/8/8/8/8/8/7k", 20 + 60, 3000, computed},
  };
  Expect_Scores(cases);
}

TEST(Evaluate, ColourFlipNegates) {
  struct Position {
    const char* what;
    const char* fen;
  };
  // The positions cover castled and shut-in kings, both phases, open files and passed or isolated
  // pawns, because a term with a wrong sign for one colour shows only where that term is present.
  const Position positions[] = {
      {"1.e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"},
      {"both castled short", "r1bq1rk1/1ppp1ppp/p1n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1"},
      {"black king f8 shuts in the h8 rook", "r1bq1k1r/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R"},
      {"long castle, queen and minor pieces", "r3kb1r/pp1n1ppp/2p1pn2/q7/3P4/2N2N2/PPPB1PPP/2KR1B1R"},
      {"rook endgame with passed pawns", "8/5k2/3p4/1P6/2P5/4K3/6r1/3R4"},
      {"one side in the endgame, the other not", "4k3/8/8/8/8/8/PPP5/1KQR4"},
      {"rooks on an open file", "2r3k1/5ppp/8/3N4/8/1B6/5PPP/2R3K1"},
      {"white king on its last rank in the middle game", "3K4/8/8/8/8/8/8/qrr1k3"},
      {"knights and isolated pawns", "4k3/p4p2/1n3n2/3P4/4N3/2P5/5N2/4K3"},
  };
  for (const Position& c : positions) {
    SCOPED_TRACE(c.what);
    const i32 score = Evaluate(Board(c.fen), pawns);
    EXPECT_NE(score, 0) << "a symmetric score proves nothing";
    // The flipped board has the same side to move, so the sign change comes from the pieces alone.
    // Both sums are recomputed, which swaps the phases along with the colours.
    EXPECT_EQ(Evaluate(Board(Flip(c.fen)), pawns), -score);
  }
}

// Where the colours are deliberately not mirrors.
TEST(Evaluate, ColourFlipBreaksOnlyWhereIntended) {
  // The black king on a7 (48) looks at 41, 40 and 39, which are b6, a6 and h5. Its pawn on h7 is
  // therefore no shelter, and the score is -75, where the mirrored white king on a2 gets 95 and
  // not 75.
  const Case cases[] = {
      {"white bishop h6 scores 10", "4k3/8/7B/8/8/8/8/4K3", 10},
      {"black bishop h3 scores 0", "4k3/8/8/8/8/7b/8/4K3", 0},
      {"black king a7 does not count h7", "8/k6p/pp6/8/8/8/8/4K3", 15 + 20 - 40 - 50 - 20, 3000, computed},
  };
  Expect_Scores(cases);
  // Shows that the black rows above really are the mirrors of white positions, so the differing
  // scores come from the evaluation and not from a badly chosen pair.
  EXPECT_EQ(Flip("4k3/8/7B/8/8/8/8/4K3"), "4k3/8/8/8/8/7b/8/4K3");
  EXPECT_EQ(Flip("4k3/8/8/8/8/PP6/K6P/8"), "8/k6p/pp6/8/8/8/8/4K3");
}

TEST(Material, CountsEveryPieceButTheKing) {
  const Bitboard s = Board(start);
  // Eight pawns at 100, four minor pieces at 400, two rooks at 600 and a queen at 1200 make 4800.
  EXPECT_EQ(White_Material(s), 4800);
  EXPECT_EQ(Black_Material(s), 4800);
  // The two sides hold different pieces, so a sum taken from the wrong colour cannot pass.
  const Bitboard b = Board("qqk5/8/8/8/8/8/PPPPPPPP/QRBNK3");
  EXPECT_EQ(White_Material(b), 800 + 1200 + 600 + 400 + 400);
  EXPECT_EQ(Black_Material(b), 2400);
}

// Spot checks of single entries, indexed by colour and then square. The knight's 14 on d5 for
// White and d4 for Black shows a mirrored table, while the bishop's 10 on h7 against 0 on h2 shows
// one that is not.
TEST(Tables, ValuesFromTheirRules) {
  EXPECT_EQ(king_endgame_table[WHITE][D4], 3);
  EXPECT_EQ(king_endgame_table[WHITE][E5], 3);
  EXPECT_EQ(king_endgame_table[BLACK][F6], 2);
  EXPECT_EQ(king_middlegame_table[BLACK][C8], 30);
  EXPECT_EQ(king_middlegame_table[BLACK][E7], -10);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][D3], 15);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][E7], 19);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][F3], 1);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][H7], 5);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][C5], 0);
  EXPECT_EQ(pawn_queenside_king_table[WHITE][H8], 0);
  EXPECT_EQ(pawn_kingside_king_table[WHITE][A7], 5);
  EXPECT_EQ(pawn_kingside_king_table[WHITE][G5], 0);
  EXPECT_EQ(pawn_kingside_king_table[BLACK][B2], 5);
  EXPECT_EQ(passed_pawn_table[BLACK][A2], 100);
  EXPECT_EQ(knight_table[WHITE][D5], 14);
  EXPECT_EQ(knight_table[WHITE][A4], 0);
  EXPECT_EQ(knight_table[BLACK][D4], 14);
  EXPECT_EQ(knight_table[BLACK][H5], 0);
  EXPECT_EQ(bishop_table[WHITE][H7], 10);
  EXPECT_EQ(bishop_table[BLACK][H2], 0);
  EXPECT_EQ(bishop_table[BLACK][B2], 13);
}

// Every square of a file empty, ours or theirs, for a rook on each square of it: the count from
// the blockers' ranks must equal the population count of the reached squares.
TEST(Evaluate, RookMobilityOnEveryFileLayout) {
  for (int r = 0; r < 64; ++r) {
    // The layout number is read in base 3, one digit for each of the seven other squares from the
    // first rank upwards: 0 is empty, 1 a white piece, 2 a black one. Layout 5 is 2 + 1 * 3, so
    // the lowest other square is black and the next one white.
    for (int layout = 0; layout < 2187; ++layout) {  // 3^7 layouts of the other squares
      Bitboard b;
      Clear_Position(b);
      b.white_piece[ROOK] = square_bit[r];
      b.white_name_from_coord[r] = ROOK;
      for (int rank = 0, code = layout; rank < 8; ++rank) {
        const int s = 8 * rank + File_Of(r);
        // The rook's own square is skipped before a digit is taken. Using one up here would leave
        // the last square without its digit and repeat some layouts.
        if (s == r) continue;
        const int what = code % 3;
        code /= 3;
        if (what == 0) continue;
        (what == 1 ? b.white_name_from_coord : b.black_name_from_coord)[s] = KNIGHT;
        (what == 1 ? b.white_piece : b.black_piece)[KNIGHT] |= square_bit[s];
      }
      // The combined sets are built only after the loop, once all the blockers are in place.
      // Knights serve as blockers for both colours, so these two sets hold everything on the
      // board.
      b.all_white_piece = b.white_piece[ROOK] | b.white_piece[KNIGHT];
      b.all_black_piece = b.black_piece[KNIGHT];
      b.all_piece = b.all_white_piece | b.all_black_piece;
      // ASSERT ends the test at the first mismatch; with 64 * 2187 boards one mistake could
      // otherwise print thousands of failures.
      ASSERT_EQ(eval_detail::Rook_Mobility<WHITE>(b, r), eval_detail::Rook_Mobility_Counted<WHITE>(b, r))
          << "rook " << r << " layout " << layout;
    }
  }
}

namespace {

// Writes a piece into every view of the board at once: its own set, the square names, its colour's
// set and the set of all pieces. Nothing is removed first, so the square must be empty, or the old
// piece would stay behind in its own set.
template <Color Us>
void Place(Bitboard& b, int piece, int s) {
  u64* sets = Us == WHITE ? b.white_piece : b.black_piece;
  (Us == WHITE ? b.white_name_from_coord : b.black_name_from_coord)[s] = u8(piece);
  sets[piece] |= square_bit[s];
  (Us == WHITE ? b.all_white_piece : b.all_black_piece) |= square_bit[s];
  b.all_piece |= square_bit[s];
}

// The king's square table against the square-by-square rule: every king square, every layout
// of pawns on the squares around its shelter and every layout of rooks on the corners.
template <Color Us>
void Expect_King_Table_Matches_Rule() {
  // XOR with 56 flips the rank and keeps the file, so for Black A1 (0) becomes 56, the corner a8.
  constexpr int f = Us == WHITE ? 0 : 56;
  const int corners[4] = {A1 ^ f, B1 ^ f, G1 ^ f, H1 ^ f};
  for (int k = 0; k < 64; ++k) {
    int near[3], n = 0;
    // The squares are taken by index, so from an edge file one of them lies on the opposite side:
    // h2 for a king on a2. Such squares are included on purpose, to show that both versions treat
    // them alike.
    for (int offset : {7, 8, 9}) {
      const int s = Us == WHITE ? k + offset : k - offset;
      // Squares off the board are dropped, so n ranges from 0 to 3. A white king on d8 has none
      // and gets a single pass without pawns.
      if (s >= 0 && s < 64) near[n++] = s;
    }
    // Here pawns is a bit mask that hides the cache of the same name. Bit i puts a pawn on
    // near[i], so the loop visits every subset, at most eight of them.
    for (int pawns = 0; pawns < 1 << n; ++pawns)
      for (int rooks = 0; rooks < 16; ++rooks) {
        Bitboard b;
        Clear_Position(b);
        Place<Us>(b, KING, k);
        for (int i = 0; i < n; ++i)
          if (pawns >> i & 1) Place<Us>(b, PAWN, near[i]);
        // King and pawns are placed first, and a rook goes only on a corner that is still free. A
        // white king on a1 has h1 among its nearby squares, so a pawn may already stand there.
        // Some boards then occur twice, which does no harm.
        for (int i = 0; i < 4; ++i)
          if ((rooks >> i & 1) && !(b.all_piece & square_bit[corners[i]])) Place<Us>(b, ROOK, corners[i]);
        ASSERT_EQ(eval_detail::King_Middlegame<Us>(b, k), eval_detail::King_Middlegame_By_Squares<Us>(b, k))
            << "king " << k << " pawns " << pawns << " rooks " << rooks;
      }
  }
}

}  // namespace

// Both colours are run because each has its own template instance and Black's squares are found by
// subtracting, so a correct white side says nothing about the black one.
TEST(Evaluate, KingTableMatchesTheSquareRule) {
  Expect_King_Table_Matches_Rule<WHITE>();
  Expect_King_Table_Matches_Rule<BLACK>();
}

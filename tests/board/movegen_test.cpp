// Move words and the exact order and ordering values of the generated lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_test_util.h"

using namespace board_test;
using Texts_List = std::vector<std::string>;

namespace {

// Moves of the whole list, of its capture section and of its quiet section.
Texts_List All(const MoveList& list) { return Texts(list, 0, list.count); }
Texts_List Captures(const MoveList& list) { return Texts(list, 0, list.capture_count); }
Texts_List Quiets(const MoveList& list) { return Texts(list, list.capture_count, list.count); }

bool Has(const MoveList& list, const std::string& text) { return Find(list, text) >= 0; }

}  // namespace

TEST(MoveWord, FieldsAndLayout) {
  struct Case {
    Move word;
    int captured, kind, from, to, moving;
  };
  const Case cases[] = {
      {0x0170C040, 0, quiet, E2, E4, PAWN},
      {0x06184100, 0, castling_king_side, E1, G1, KING},
      {0x06EBC0C0, 0, castling_queen_side, E8, C8, KING},
      {0x01AE4141, PAWN, taking_passage, E5, D6, PAWN},
      {0x01EF4645, QUEEN, capture_promote_queen, E7, D8, PAWN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make_Move_Word(c.captured, c.kind, c.from, c.to, c.moving), c.word) << std::hex << c.word;
    EXPECT_EQ(Captured_Piece(c.word), c.captured);
    EXPECT_EQ(Move_Kind(c.word), c.kind);
    EXPECT_EQ(From_Square(c.word), c.from);
    EXPECT_EQ(To_Square(c.word), c.to);
    EXPECT_EQ(Moving_Piece(c.word), c.moving);
  }
  for (int kind : {12, 13, 14, 15}) EXPECT_EQ(Promoted_Piece(kind), kind - 10);
  for (int kind : {22, 23, 24, 25}) EXPECT_EQ(Promoted_Piece(kind), kind - 20);
  for (int kind : {1, 2, 3, 4, 5}) EXPECT_FALSE(Is_Promotion(kind)) << kind;
  for (int kind : {12, 15, 22, 25}) EXPECT_TRUE(Is_Promotion(kind)) << kind;
}

// The generators build exactly these words.
TEST(MoveWord, GeneratedWords) {
  const MoveList start = Generate_All(From_FEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  EXPECT_EQ(start.move[Find(start, "e2e4")], 0x0170C040u);
  const MoveList white = Generate_All(From_FEN("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  EXPECT_EQ(white.move[Find(white, "e1g1")], 0x06184100u);
  const MoveList black = Generate_All(From_FEN("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
  EXPECT_EQ(black.move[Find(black, "e8c8")], 0x06EBC0C0u);
  const MoveList passage = Generate_All(From_FEN("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
  EXPECT_EQ(passage.move[Find(passage, "e5d6")], 0x01AE4141u);
}

// Knights first, then pawns file by file. Targets are listed in increasing square order for
// both colours, so a black pawn's double step comes before its single step.
TEST(Generation, StartPosition) {
  struct Case {
    char side, home, single, double_step;
    Texts_List knights;
  };
  const Case cases[] = {
      {'w', '2', '3', '4', {"b1a3", "b1c3", "g1f3", "g1h3"}},
      {'b', '7', '6', '5', {"b8a6", "b8c6", "g8f6", "g8h6"}},
  };
  for (const Case& c : cases) {
    const MoveList list =
        Generate_All(From_FEN(std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ") + c.side + " KQkq - 0 1"));
    Texts_List expected = c.knights;
    for (char file = 'a'; file <= 'h'; ++file) {
      const char first = c.side == 'w' ? c.single : c.double_step, second = c.side == 'w' ? c.double_step : c.single;
      expected.push_back({file, c.home, file, first});
      expected.push_back({file, c.home, file, second});
    }
    EXPECT_EQ(list.capture_count, 0) << c.side;
    EXPECT_EQ(All(list), expected) << c.side;
  }
}

// Directions north, west, south, east, then the diagonals; squares in increasing order within
// each, so going west or south the farthest square comes first.
TEST(Generation, QueenQuietMoveOrder) {
  const MoveList list = Generate_All(From_FEN("k7/8/8/8/3Q4/8/8/7K w - - 0 1"));
  const Texts_List expected = {
      "h1g1", "h1g2", "h1h2",                          // king
      "d4d5", "d4d6", "d4d7", "d4d8", "d4a4", "d4b4", "d4c4", "d4d1", "d4d2", "d4d3",
      "d4e4", "d4f4", "d4g4", "d4h4", "d4e5", "d4f6", "d4g7", "d4h8", "d4c5", "d4b6", "d4a7",
      "d4a1", "d4b2", "d4c3", "d4g1", "d4f2", "d4e3"};
  EXPECT_EQ(list.capture_count, 0);
  EXPECT_EQ(All(list), expected);
}

// Quiet moves by piece: king and castling, queens, rooks, bishops, knights, pawns.
TEST(Generation, QuietSectionPieceOrder) {
  const MoveList list = Generate_All(From_FEN("4k3/8/8/8/8/8/P7/RNB1K2R w KQ - 0 1"));
  const Texts_List expected = {"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1g1",  // king, then castling
                               "h1h2", "h1h3", "h1h4", "h1h5", "h1h6", "h1h7", "h1h8", "h1f1", "h1g1",
                               "c1d2", "c1e3", "c1f4", "c1g5", "c1h6", "c1b2", "c1a3", "b1d2", "b1a3",
                               "b1c3", "a2a3", "a2a4"};
  EXPECT_EQ(list.capture_count, 0);
  EXPECT_EQ(All(list), expected);
  EXPECT_EQ(Move_Kind(list.move[5]), castling_king_side);
  EXPECT_EQ(list.value[5], 4);
}

// Castling needs the flag, empty squares between king and rook, and no attack on the squares
// the king stands on, crosses and reaches (for the queen side b1/b8 only has to be empty).
TEST(Generation, CastlingConditions) {
  struct Case {
    const char* fen;
    bool queen_side, king_side;
  };
  const Case cases[] = {
      {"k7/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
      {"k7/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
      {"k7/8/8/8/8/8/8/R3K2R w K - 0 1", false, true},
      {"k5r1/8/8/8/8/8/8/4K2R w K - 0 1", false, false},
      {"kr6/8/8/8/8/8/8/R3K3 w Q - 0 1", true, false},
      {"k1r5/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},
      {"k2r4/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},
      {"k7/8/8/8/8/5n2/8/R3K2R w KQ - 0 1", false, false},
      {"k7/8/8/8/8/8/8/RN2K2R w KQ - 0 1", false, true},
      {"k7/8/8/8/8/8/8/R3K1NR w KQ - 0 1", true, false},
      {"k7/8/8/8/8/8/8/R2QK2R w KQ - 0 1", false, true},
      {"k7/8/8/8/8/8/6b1/R3K2R w KQ - 0 1", true, false},
      {"k7/8/8/8/8/8/5p2/R3K2R w KQ - 0 1", false, false},
      {"k7/8/8/8/8/8/7p/R3K2R w KQ - 0 1", true, false},
      {"k7/8/8/8/8/8/1p6/R3K2R w KQ - 0 1", false, true},
      {"8/8/8/8/8/8/6k1/R3K2R w KQ - 0 1", true, false},
      {"k7/8/8/8/8/8/8/R3K2r w KQ - 0 1", false, false},
      {"k7/8/8/8/1q6/8/8/R3K2R w KQ - 0 1", false, false},
      {"r3k2r/8/8/8/8/8/8/K5R1 b kq - 0 1", true, false},
      {"r3k2r/8/8/8/8/8/8/KR6 b kq - 0 1", true, true},
      {"r3k2r/8/8/8/8/8/8/K1R5 b kq - 0 1", false, true},
      {"r3k2r/1P6/8/8/8/8/8/K7 b kq - 0 1", false, true},
      {"r3k2r/6P1/8/8/8/8/8/K7 b kq - 0 1", true, false},
      {"r3k2r/8/8/8/8/B7/8/K7 b kq - 0 1", true, false},
      {"r3k2r/8/3N4/8/8/8/8/K7 b kq - 0 1", false, false},
      {"rn2k2r/8/8/8/8/8/8/K7 b kq - 0 1", false, true},
      {"r3kb1r/8/8/8/8/8/8/K7 b kq - 0 1", true, false},
      {"r3k2r/8/8/8/8/8/8/K7 b q - 0 1", true, false},
  };
  for (const Case& c : cases) {
    const Bitboard p = From_FEN(c.fen);
    const MoveList list = Generate_All(p);
    const bool white = p.colour_move == 1;
    EXPECT_EQ(Has(list, white ? "e1c1" : "e8c8"), c.queen_side) << c.fen;
    EXPECT_EQ(Has(list, white ? "e1g1" : "e8g8"), c.king_side) << c.fen;
  }
}

// Castling entries carry their values right after the king steps, queen side first; the quiet
// generator writes no value for any other entry.
TEST(Generation, CastlingEntriesAndQuietValues) {
  const Bitboard p = From_FEN("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
  MoveList list;
  for (i32& v : list.value) v = 12345;
  Generate_Captures_Black(list, p);
  Generate_Quiet_Black(list, p);
  const int begin = list.capture_count;
  EXPECT_EQ(Texts(list, begin, begin + 7),
            (Texts_List{"e8d7", "e8e7", "e8f7", "e8d8", "e8f8", "e8c8", "e8g8"}));
  EXPECT_EQ(list.value[begin + 5], 3);
  EXPECT_EQ(list.value[begin + 6], 4);
  for (int i = begin; i < list.count; ++i) {
    if (i == begin + 5 || i == begin + 6) continue;
    EXPECT_EQ(list.value[i], 12345) << Move_Text(list.move[i]);
  }
}

// A pawn's plain captures come before its en passant capture.
TEST(Generation, EnPassantEntries) {
  const MoveList white = Generate_All(From_FEN("4k3/8/5n2/3pP3/8/8/8/4K3 w - d6 0 1"));
  EXPECT_EQ(Captures(white), (Texts_List{"e5f6", "e5d6"}));
  EXPECT_EQ(Values(white, 0, 2), (std::vector<int>{19, 5}));
  EXPECT_EQ(white.move[1], Make_Move_Word(PAWN, taking_passage, E5, D6, PAWN));

  const MoveList both = Generate_All(From_FEN("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1"));
  EXPECT_EQ(Captures(both), (Texts_List{"c5d6", "e5d6"}));

  const MoveList right = Generate_All(From_FEN("4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1"));
  EXPECT_EQ(Captures(right), (Texts_List{"e5f6"}));

  const MoveList black = Generate_All(From_FEN("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1"));
  EXPECT_EQ(Captures(black), (Texts_List{"d4e3"}));
  EXPECT_EQ(black.move[0], Make_Move_Word(PAWN, taking_passage, D4, E3, PAWN));
  EXPECT_EQ(black.value[0], 5);

  // Without the flag, or from another rank, nothing is taken en passant.
  EXPECT_EQ(Generate_All(From_FEN("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1")).capture_count, 0);
  EXPECT_EQ(Generate_All(From_FEN("4k3/8/8/3p4/4P3/8/8/4K3 w - d6 0 1")).capture_count, 1);  // e4xd5
}

TEST(Generation, PromotionOrderAndValues) {
  const MoveList list = Generate_All(From_FEN("r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
  EXPECT_EQ(Captures(list), (Texts_List{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n",
                                        "b7c8q", "b7c8r", "b7c8b", "b7c8n"}));
  EXPECT_EQ(Values(list, 0, 12), (std::vector<int>{15, 14, 13, 12, 25, 24, 23, 22, 25, 24, 23, 22}));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Captured_Piece(list.move[i]), i < 4 ? 0 : i < 8 ? ROOK : KNIGHT) << i;
    EXPECT_EQ(Move_Kind(list.move[i]), list.value[i]) << i;
    EXPECT_EQ(Moving_Piece(list.move[i]), PAWN) << i;
  }
  EXPECT_FALSE(Has(list, "b7b8"));  // no quiet step onto the last rank

  const MoveList queen = Generate_All(From_FEN("3qk3/4P3/8/8/8/8/8/4K3 w - - 0 1"));
  EXPECT_EQ(Captures(queen), (Texts_List{"e7d8q", "e7d8r", "e7d8b", "e7d8n"}));
  EXPECT_EQ(queen.move[0], 0x01EF4645u);
  EXPECT_EQ(Values(queen, 0, 4), (std::vector<int>{25, 24, 23, 22}));
  EXPECT_EQ(Move_Kind(queen.move[3]), capture_promote_knight);

  // Black: b1 is occupied, so only the two captures promote.
  const MoveList black = Generate_All(From_FEN("4k3/8/8/8/8/8/1p6/RNN1K3 b - - 0 1"));
  EXPECT_EQ(Captures(black), (Texts_List{"b2a1q", "b2a1r", "b2a1b", "b2a1n", "b2c1q", "b2c1r", "b2c1b", "b2c1n"}));
  EXPECT_EQ(Captured_Piece(black.move[0]), ROOK);
  EXPECT_EQ(Captured_Piece(black.move[4]), KNIGHT);
  EXPECT_EQ(Values(black, 0, 8), (std::vector<int>{25, 24, 23, 22, 25, 24, 23, 22}));
}

TEST(Generation, OneCapturePerRay) {
  const MoveList list = Generate_All(From_FEN("7k/p7/8/p7/8/8/8/R6K w - - 0 1"));
  EXPECT_EQ(Captures(list), (Texts_List{"a1a5"}));
  EXPECT_EQ(list.value[0], 10 * PAWN - ROOK);
  EXPECT_EQ(Quiets(list), (Texts_List{"h1g1", "h1g2", "h1h2", "a1a2", "a1a3", "a1a4", "a1b1", "a1c1", "a1d1",
                                      "a1e1", "a1f1", "a1g1"}));
}

// Captures by piece (pawns, knights, bishops, rooks, queens, king), valued most valuable
// victim first, least valuable attacker first; the enemy king is a victim like any other.
TEST(Generation, CaptureOrderAndValues) {
  const MoveList list = Generate_All(From_FEN("r3k3/8/3b3p/1N1q4/4P3/7Q/5p2/R1B3K1 w - - 0 1"));
  EXPECT_EQ(Captures(list), (Texts_List{"e4d5", "b5d6", "c1h6", "a1a8", "h3h6", "g1f2"}));
  EXPECT_EQ(Values(list, 0, list.capture_count), (std::vector<int>{49, 28, 7, 36, 5, 4}));

  const MoveList king = Generate_All(From_FEN("4k3/8/8/8/8/8/8/4RK2 w - - 0 1"));
  EXPECT_EQ(Captures(king), (Texts_List{"e1e8"}));
  EXPECT_EQ(Captured_Piece(king.move[0]), KING);
  EXPECT_EQ(king.value[0], 56);
}

// Pawn captures toward the middle from both edge files, for both colours, in square order;
// a pawn with nothing ahead-beside it adds nothing.
TEST(Generation, PawnCapturesFromTheEdges) {
  struct Case {
    const char* fen;
    Texts_List captures;
  };
  const Case cases[] = {
      {"4k3/8/8/1p4p1/P6P/8/8/4K3 w - - 0 1", {"a4b5", "h4g5"}},
      {"4k3/8/8/p6p/1P4P1/8/8/4K3 b - - 0 1", {"a5b4", "h5g4"}},
      {"4k3/8/8/p6p/P6P/8/8/4K3 w - - 0 1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Captures(Generate_All(From_FEN(c.fen))), c.captures) << c.fen;
}

// The capture generator takes its targets from the opponent's colour set as it finds it (the
// quiescence search narrows it) and its blockers from all_piece; en passant and plain
// promotions do not look at the targets.
TEST(Generation, CapturesReadTheNarrowedTargetSet) {
  Bitboard p = From_FEN("1n2k3/P7/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(Captures(Generate_Captures_Only(p)),
            (Texts_List{"e5d6", "a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8r", "a7b8b", "a7b8n"}));
  p.all_black_piece = 0;
  EXPECT_EQ(Captures(Generate_Captures_Only(p)), (Texts_List{"e5d6", "a7a8q", "a7a8r", "a7a8b", "a7a8n"}));

  Bitboard q = From_FEN("4k3/8/q7/8/8/p7/8/R3K3 w - - 0 1");
  EXPECT_EQ(Captures(Generate_Captures_Only(q)), (Texts_List{"a1a3"}));
  q.all_black_piece = square_bit[A6];
  EXPECT_EQ(Generate_Captures_Only(q).count, 0);
}

// The capture generator starts the list afresh; a side with nothing to move leaves it empty.
TEST(Generation, EmptyLists) {
  const Bitboard nothing = From_FEN("k7/8/8/8/8/8/8/8 w - - 0 1");
  MoveList list;
  list.capture_count = list.count = 99;
  Generate_Captures_White(list, nothing);
  Generate_Quiet_White(list, nothing);
  EXPECT_EQ(list.capture_count, 0);
  EXPECT_EQ(list.count, 0);
}

// The stored-move test agrees with the generator: every word any of these positions generates
// (captures and castling included, which it never claims) is tried in every position.
TEST(Generation, GeneratesQuietMatchesTheList) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
      "4k3/1P2p3/4N3/1p6/Pp6/1P6/2P5/4K3 w - - 0 1",
      "4k3/1P2p3/4N3/1p6/Pp6/1P6/2P5/4K3 b - - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
  };
  std::vector<Bitboard> positions;
  std::vector<Move> words;
  for (const char* fen : fens) {
    positions.push_back(From_FEN(fen));
    const MoveList list = Generate_All(positions.back());
    words.insert(words.end(), list.move, list.move + list.count);
  }
  for (const Bitboard& p : positions) {
    const MoveList list = Generate_All(p);
    for (Move m : words) {
      bool listed = false;
      for (int i = list.capture_count; i < list.count; ++i) listed |= list.move[i] == m && Move_Kind(m) == quiet;
      const bool claimed = p.colour_move ? Generates_Quiet<WHITE>(p, m) : Generates_Quiet<BLACK>(p, m);
      EXPECT_EQ(claimed, listed) << Move_Text(m) << " kind " << Move_Kind(m);
    }
  }
}

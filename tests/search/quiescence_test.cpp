// Quiescence: king captures, the stand-pat cut, delta pruning by margin and the line it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/makemove.h"
#include "search/quiescence.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

class QuiescenceSearch : public Search {
 protected:
  static i32 Q(Bitboard& p, i32 alpha, i32 beta, u8 ply, u8 pv_flag) {
    const Bitboard before = p;
    const i32 v = p.colour_move ? Quiescence_White(On(p), alpha, beta, ply, pv_flag)
                                : Quiescence_Black(On(p), alpha, beta, ply, pv_flag);
    EXPECT_TRUE(Same_Position(p, before));
    return v;
  }
  // The score of the reply node after the capture with this text, searched with the same window.
  static i32 After(Bitboard p, const std::string& text, i32 alpha, i32 beta, u8 ply) {
    MoveList list = Generate_All(p);
    const int i = Find(list, text);
    EXPECT_GE(i, 0) << text;
    UndoRecord undo;
    if (p.colour_move) Make_Move_White(p, list.move, u8(i), undo);
    else Make_Move_Black(p, list.move, u8(i), undo);
    return Q(p, alpha, beta, u8(ply + 1), 0);
  }
};

TEST_F(QuiescenceSearch, KingCaptureScoresByPlyAndIsNotPartOfTheLine) {
  for (int i = 0; i < 8; ++i) main_thread.current_line[i] = Make_Move_Word(0, quiet, i, i + 8, KNIGHT);
  Bitboard white = From_FEN("4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1");  // the black king stands en prise
  EXPECT_EQ(Q(white, -SCORE_INFINITE, SCORE_INFINITE, 5, 1), 995000);
  EXPECT_EQ(main_thread.best_line.length, 5);
  EXPECT_EQ(main_thread.best_line.score_move, 995000);
  EXPECT_EQ(main_thread.best_line.move[4], Make_Move_Word(0, quiet, 4, 12, KNIGHT));

  Bitboard black = From_FEN("4k3/4q3/8/8/8/8/8/4K3 b - - 0 1");
  EXPECT_EQ(Q(black, -SCORE_INFINITE, SCORE_INFINITE, 6, 1), -994000);
  EXPECT_EQ(main_thread.best_line.length, 6);
  EXPECT_EQ(main_thread.best_line.score_move, -994000);
  EXPECT_EQ(Q(black, -SCORE_INFINITE, SCORE_INFINITE, 6, 0), -994000);
}

TEST_F(QuiescenceSearch, StandPatAtTheOtherBoundReturnsBeforeAnyCapture) {
  Bitboard white = From_FEN("4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1");
  const i32 s = Static_Score(white);
  EXPECT_EQ(Q(white, -SCORE_INFINITE, s, 5, 1), s);
  EXPECT_EQ(Q(white, -SCORE_INFINITE, s + 1, 5, 1), 995000);
  Bitboard black = From_FEN("4k3/4q3/8/8/8/8/8/4K3 b - - 0 1");
  const i32 b = Static_Score(black);
  EXPECT_EQ(Q(black, b, SCORE_INFINITE, 5, 1), b);
  EXPECT_EQ(Q(black, b - 1, SCORE_INFINITE, 5, 1), -995000);
}

TEST_F(QuiescenceSearch, LeafThatRaisesTheBoundRecordsThePathWithItsStandPat) {
  Bitboard p = From_FEN("4k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1");  // no capture to make
  for (int i = 0; i < 8; ++i) main_thread.current_line[i] = Make_Move_Word(0, quiet, i, i + 16, ROOK);
  const i32 s = Static_Score(p);
  EXPECT_EQ(Q(p, -SCORE_INFINITE, SCORE_INFINITE, 4, 1), s);
  EXPECT_EQ(main_thread.best_line.length, 4);
  EXPECT_EQ(main_thread.best_line.score_move, s);
  Best_Line_From_Current(main_thread, -5, 2);
  // Without the PV flag, or when the stand-pat does not raise the bound, the line stays.
  EXPECT_EQ(Q(p, -SCORE_INFINITE, SCORE_INFINITE, 4, 0), s);
  EXPECT_EQ(Q(p, s + 10, SCORE_INFINITE, 4, 1), s);
  EXPECT_EQ(main_thread.best_line.length, 2);
  EXPECT_EQ(main_thread.best_line.score_move, -5);
}

// Each position has one capture, of the piece named; `margin` is the largest distance below
// the bound at which that capture is still generated.
struct Delta_Case {
  const char* fen;
  const char* capture;
  i32 margin;
};

TEST_F(QuiescenceSearch, DeltaPruningLeavesOutCheapCapturesFarBelowTheBound) {
  const Delta_Case cases[] = {
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 160},
      {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
      {"4k3/8/8/3b4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
      {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 700},
      {"4k3/8/8/8/3p4/4P3/8/4K3 b - - 0 1", "d4e3", 160},
      {"4k3/8/8/5n2/8/4P3/8/4K3 b - - 0 1", "f5e3", 160},  // a knight takes a pawn
      {"4k3/8/8/8/3p4/4N3/8/4K3 b - - 0 1", "d4e3", 500},
      {"k7/8/8/8/3p4/4R3/8/4K3 b - - 0 1", "d4e3", 700},
  };
  for (const Delta_Case& c : cases) {
    ASSERT_EQ(FEN_Problem((std::string("fen ") + c.fen).c_str()), nullptr) << c.fen;
    Bitboard p = From_FEN(c.fen);
    const i32 s = Static_Score(p);
    const i32 up = p.colour_move ? 1 : -1;  // toward the side to move's advantage
    // Generated: the capture is searched and the better of it and the stand-pat is returned.
    const i32 near_bound = s + up * c.margin;
    const i32 alpha = p.colour_move ? near_bound : near_bound - 1, beta = alpha + 1;
    const i32 reply = After(p, c.capture, alpha, beta, 3);
    const i32 best = p.colour_move ? std::max(s, reply) : std::min(s, reply);
    EXPECT_EQ(Q(p, alpha, beta, 3, 0), best) << c.fen;
    EXPECT_NE(best, s + up * 160) << c.fen;
    // Left out: the node starts from the stand-pat plus 160 and has nothing else to try.
    const i32 far_bound = s + up * (c.margin + 1);
    const i32 far_alpha = p.colour_move ? far_bound : far_bound - 1;
    EXPECT_EQ(Q(p, far_alpha, far_alpha + 1, 3, 0), s + up * 160) << c.fen;
  }
}

TEST_F(QuiescenceSearch, QueenCapturesAreNeverLeftOut) {
  for (const char* fen : {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "k7/8/8/8/3p4/4Q3/8/4K3 b - - 0 1"}) {
    Bitboard p = From_FEN(fen);
    const i32 s = Static_Score(p);
    const i32 up = p.colour_move ? 1 : -1;
    const i32 alpha = p.colour_move ? s + 5000 : s - 5001;
    ASSERT_EQ(FEN_Problem((std::string("fen ") + fen).c_str()), nullptr) << fen;
    EXPECT_EQ(Q(p, alpha, alpha + 1, 3, 0), After(p, p.colour_move ? "e4d5" : "d4e3", alpha, alpha + 1, 3)) << fen;
    EXPECT_NE(Q(p, alpha, alpha + 1, 3, 0), s + up * 160) << fen;
  }
}

}  // namespace

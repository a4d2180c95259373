// The shared-table search cut short by a stop: what it leaves in the table for the next search.
#include "search_test_util.h"

#include "board/makemove.h"
#include "search/polling.h"
#include "search/root.h"

namespace {

using namespace search_test;

// The standard mode's node limit stops the search wherever the count falls.
class StoppedSearch : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    shared.standard_mode = true;
    Hash_Seal(true);
  }
  void TearDown() override {
    shared.standard_go = Standard_Go{};
    shared.standard_progress = Standard_Progress{};
    shared.standard_mode = false;
    Limit_Checks_Update();
    Hash_Seal(false);
    Hash_Clear();
    shared.stop_search = 0;
  }
  // One iteration at this depth from a fresh table, stopped after about nodes nodes.
  void Search_Until(Bitboard& p, u64 nodes, u8 depth) {
    Hash_Clear();
    shared.stop_search = 0;
    main_thread.node_count = main_thread.root_node_count = 0;
    main_thread.poll_counter = 0;
    shared.standard_go.nodes = nodes;
    shared.standard_progress = Standard_Progress{};
    shared.standard_progress.last_report = Wall_Reading();
    Limit_Checks_Update();
    MoveList list = Generate_All(p);
    Place(p, 0);
    testing::internal::CaptureStdout();
    Root_Search<WHITE, true>(On(p), list, depth);
    testing::internal::GetCapturedStdout();
  }
};

// White is a queen and two rooks up and black keeps pawn moves: every score of this tree is far
// above 0, and a node whose children were cut short (scored 0) would store a 0.
TEST_F(StoppedSearch, StoresNoScoreOfARootMoveItDidNotFinish) {
  Bitboard p = From_FEN("4k3/pppp4/8/8/8/8/4PPPP/R2QK2R w KQ - 0 1");
  int stopped = 0;
  for (u64 nodes = 1000; nodes <= 40000; nodes += 1000) {
    Search_Until(p, nodes, 9);
    if (!Search_Stopped()) continue;
    ++stopped;
    // The positions after the root moves, met nowhere else in one iteration.
    const MoveList moves = Generate_All(p);
    for (int i = 0; i < moves.count; ++i) {
      Bitboard c = p;
      MoveList list = moves;
      UndoRecord undo;
      Make_Move<WHITE>(c, list.move, u8(i), undo);
      Full_Hash_Key(c);
      const Score_Half h = Score_Read(Hash_Entry(c.hash_key));
      if (h.check != Hash_Check(c.hash_key)) continue;
      EXPECT_GT(h.score, 500) << "stopped after " << nodes << " nodes, " << Move_Text(moves.move[i]) << ": depth "
                              << int(h.depth) << " flag " << int(h.flag);
    }
  }
  EXPECT_GT(stopped, 20);
}

}  // namespace

// Shared by the search tests: positions set up the way a search sees them, a clean search
// state, move lookup and captured output.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../board/board_test_util.h"
#include "board/bitboard.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/ordering.h"
#include "search/shared.h"
#include "search/thread.h"
#include "uci/commands.h"

namespace search_test {

using board_test::Find;
using board_test::Generate_All;
using board_test::Move_Text;

// Material sums and key filled in, as iterative deepening does before a search.
inline Bitboard From_FEN(const std::string& fen) {
  Bitboard p = board_test::From_FEN(fen);
  Full_Hash_Key(p);
  return p;
}

// The static score the search adds up: material balance plus the positional part.
inline i32 Static_Score(const Bitboard& p) {
  static eval_detail::Pawn_Cache pawns;
  return i32(p.value_white_material) - i32(p.value_black_material) + Evaluate(p, pawns);
}

// Runs a search routine on the main thread's record from a test's own position: the position
// goes in before the call and comes back after it, so the test sees what the search left.
struct On {
  explicit On(Bitboard& position) : p(position) { main_thread.position = position; }
  ~On() { p = main_thread.position; }
  operator Search_Thread&() { return main_thread; }
  Bitboard& p;
};

// Whether a search left the position as it found it; the quiescence scratch set may differ.
inline bool Same_Position(const Bitboard& a, Bitboard b) {
  b.saved_piece_set = a.saved_piece_set;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A score half for the position with this key, of the current age.
inline void Put_Score(u64 key, i32 score, u8 flag, u8 depth) {
  hash_entry& e = Hash_Entry(key);
  e.score_key = Hash_Check(key);
  e.score = score;
  e.score_flag = flag;
  e.score_depth = depth;
  e.score_age = hash_age;
}

// Lines of captured output that begin with prefix.
inline std::vector<std::string> Lines_Starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, prefix.size(), prefix) == 0) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Keys and a table exist, the table is empty and every counter and per-ply array is as a new
// search finds it; no game history before the root.
class Search : public testing::Test {
 protected:
  void SetUp() override {
    if (!hash_table) Engine_Init();
    Hash_Seal(false);
    Hash_Clear();
    hash_age = 1;
    Killers_Clear(main_thread);
    main_thread.node_count = main_thread.root_node_count = 0;
    shared.stop_search = 0;
    main_thread.poll_counter = 0;
    shared.time_limit = -30;
    // No deadline left from an earlier test's go: a passed one stops every search at once.
    Move_Cap_Start(0, -1);
    History_Reset();
    game_ply = 0;
    shared.game_ply = 0;
    Path_Keys_Reset(main_thread);
  }
  // The root key in slot 0 and the node's key in slot ply, as the search path has them.
  static void Place(const Bitboard& p, int ply) {
    main_thread.search_path_keys[0] = p.hash_key;
    main_thread.search_path_keys[ply] = p.hash_key;
  }
};

// Drives the command handlers as the command loop does and returns what they wrote. Runs in
// a directory of its own, where the searches leave their log file.
class Engine : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    Clear_Position(board);
    char dir[] = "/tmp/tavrik-search-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    work_dir = dir;
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
  }
  void TearDown() override {
    if (work_dir.empty()) return;
    EXPECT_EQ(chdir(old_dir), 0);
    std::remove((work_dir + "/_TEST_DEEPENING.txt").c_str());
    rmdir(work_dir.c_str());
  }
  std::string Run(const std::vector<std::string>& lines) {
    testing::internal::CaptureStdout();
    for (const std::string& line : lines) Handle_Command(board, line.c_str());
    return testing::internal::GetCapturedStdout();
  }
  // A fresh game, a position and one search.
  std::string Search_Position(const std::string& position, const std::string& go) {
    return Run({"ucinewgame", "position " + position, go});
  }
  Bitboard board;
  std::string work_dir;
  char old_dir[4096] = {};
};

}  // namespace search_test

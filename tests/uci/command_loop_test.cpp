// State left by the command lines that answer nothing: the table, its age and the keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "board/zobrist.h"
#include "search/hash_table.h"
#include "uci/commands.h"

namespace {

// Table, age and keys are globals shared by the whole test program, so each test starts from a
// fresh Engine_Init and ends with another one.
class CommandLoop : public testing::Test {
 protected:
  void SetUp() override {
    Engine_Init();
    Clear_Position(board);
  }
  void TearDown() override { Engine_Init(); }  // leave the default table for other tests
  // The handler returns whether the command loop goes on: true for every line here except the
  // exact quit.
  std::string Run(const char* line, bool more = true) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Handle_Command(board, line), more) << line;
    return testing::internal::GetCapturedStdout();
  }
  // Non-zero values in both keys make any clearing of the slot visible, even when the table keeps
  // its size and address.
  void Mark(u32 index) {
    hash_table[index].move_key = 0x1234;
    hash_table[index].score_key = 0x5678;
  }
  bool Marked(u32 index) const { return hash_table[index].move_key == 0x1234 && hash_table[index].score_key == 0x5678; }
  Bitboard board;
};

// The size is cut to its low 16 bits before the zero test, so 65536 and -65536 count as 0 and
// change nothing, while 65538 counts as 2. The mask is the entry count less one: 32768 entries for
// 1, 65536 for 2 and 2097152 for 64.
TEST_F(CommandLoop, SetoptionResizesOnlyForANonZeroSixteenBitValue) {
  ASSERT_EQ(hash_mask, 32767u);
  Mark(7);
  const hash_entry* table = hash_table;
  for (const char* line : {"setoption name Hash value 0", "setoption name Hash value 65536", "setoption name Hash value abc",
                           "setoption name Hash", "setoption name Threads value 8", "setoption name Hash value -65536"}) {
    EXPECT_EQ(Run(line), "") << line;
    EXPECT_EQ(hash_table, table) << line;
    EXPECT_EQ(hash_mask, 32767u) << line;
    EXPECT_TRUE(Marked(7)) << line << ": the table was cleared";
  }
  EXPECT_EQ(Run("setoption name Hash value 64"), "");
  EXPECT_EQ(hash_mask, 2097151u);
  // The last slot exists only if the table really grew along with its mask.
  Mark(2097151);
  EXPECT_EQ(Run("setoption name Hash value 65538"), "");  // low 16 bits: 2
  EXPECT_EQ(hash_mask, 65535u);
  for (u32 i = 0; i <= hash_mask; ++i) ASSERT_EQ(hash_table[i].move_key | hash_table[i].score_key, 0u) << i;
}

// The fixture has already drawn one set of keys, so this uci is the second initialisation.
TEST_F(CommandLoop, SecondUciDrawsNewKeysAndTheDefaultTable) {
  Run("setoption name Hash value 64");
  hash_age = 9;
  const u64 first_key = zobrist_piece[0][PAWN][0];
  EXPECT_EQ(Run("uci"),
            "id name Tavrik_j3_8_Beta_28_11_2010 ZV\nid author Morvel Dasko\n"
            "option name Hash type spin default 1 min 1 max 1024\nuciok \n");
  EXPECT_NE(zobrist_piece[0][PAWN][0], first_key);
  EXPECT_EQ(hash_mask, 32767u);
  EXPECT_EQ(hash_age, 0);
}

TEST_F(CommandLoop, UcinewgameClearsTheTableAndKeepsSizeAndPosition) {
  Run("setoption name Hash value 2");
  Run("position startpos moves e2e4 c7c5");
  const Bitboard before = board;
  // The first and last slots of the 65536 entries, so a clear that stops short is noticed.
  Mark(0);
  Mark(65535);
  hash_age = 17;
  EXPECT_EQ(Run("ucinewgame"), "");
  EXPECT_EQ(hash_mask, 65535u);
  EXPECT_EQ(hash_age, 0);
  EXPECT_FALSE(Marked(0));
  EXPECT_FALSE(Marked(65535));
  EXPECT_EQ(0, std::memcmp(&before, &board, sizeof board));
}

TEST_F(CommandLoop, EveryGoAdvancesTheAgeOnceEvenWithoutAnIteration) {
  // The search opens its log in the working directory: keep it out of the build tree.
  const std::filesystem::path home = std::filesystem::current_path();
  char scratch[] = "/tmp/tavrik-go-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  std::filesystem::current_path(scratch);
  // A stalemate: a search that wrongly ran iterations would still end at once, and show.
  Run("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  // The age goes from 251 back to 1, skipping 0, the value that uci and ucinewgame set. The gox
  // line shows that letters directly after go do not stop it from being taken as go.
  const struct {
    const char* line;
    u8 age_before, age_after;
  } cases[] = {{"go depth 0", 0, 1}, {"go", 1, 2}, {"go depth abc", 2, 3}, {"go infinite\r", 249, 250},
               {"go depth 0", 250, 251}, {"gox", 251, 1}};
  for (const auto& c : cases) {
    hash_age = c.age_before;
    EXPECT_EQ(Run(c.line), "bestmove (none)\n") << c.line;
    EXPECT_EQ(hash_age, c.age_after) << c.line;
  }
  // Step out before the directory is deleted, or later tests would run in one that no longer
  // exists.
  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
}

// Only the exact word quits; a trailing blank, a capital or a carriage return makes it unknown.
// These lines run while the table is null, and TearDown builds it again.
TEST_F(CommandLoop, QuitReleasesTheTable) {
  EXPECT_EQ(Run("quit", false), "");
  EXPECT_EQ(hash_table, nullptr);
  for (const char* line : {"quit ", "Quit", "quit\r"}) EXPECT_EQ(Run(line), "WARNING ! Unknown command\n") << line;
}

}  // namespace

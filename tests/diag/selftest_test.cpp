// The position self-test: silence for equal records, one message per changed field in a fixed
// order, and the test log that is opened and closed around every search.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "diag/selftest.h"
#include "uci/commands.h"

namespace {

// Builds the record the comparison tests start from. The position is cleared before the FEN is
// read, and the key and the material sums are set last, so their values are fixed here and do not
// depend on what the reader stores.
Bitboard Kiwipete() {
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  p.hash_key = 0x0123456789abcdefULL;
  // The two sums differ, so a copy or comparison that mixed up the colours would show.
  p.value_white_material = 4000;
  p.value_black_material = 3900;
  return p;
}

// Returns what Compare_Position prints for the pair. The capture has to be closed before another
// starts, since GoogleTest allows only one at a time on stdout; that is why the text is fetched
// before returning.
std::string Compare(const Bitboard& test, const Bitboard& p) {
  testing::internal::CaptureStdout();
  Compare_Position(test, p);
  return testing::internal::GetCapturedStdout();
}

TEST(SelfTest, EqualCopyPrintsNothing) {
  const Bitboard p = Kiwipete();
  Bitboard test;
  // The record is otherwise left unset, so every field that is compared must come from
  // Copy_Position. The 99 is a marker that shows whether the copy touched this field.
  test.saved_piece_set = 99;
  Copy_Position(test, p);
  EXPECT_EQ(test.saved_piece_set, 99u) << "the scratch set is not copied";
  EXPECT_EQ(Compare(test, p), "");
  Bitboard scratch = p;
  // Inverting every bit guarantees a difference whatever value the field held, so silence here
  // means the comparison skips it.
  scratch.saved_piece_set = ~p.saved_piece_set;
  EXPECT_EQ(Compare(test, scratch), "");
}

TEST(SelfTest, EachChangedFieldHasItsMessage) {
  struct Case {
    std::function<void(Bitboard&)> change;
    const char* message;
  };
  // The texts are matched byte for byte. The hash_key message has two spaces after its operator,
  // and an array message ends in the index with no space before it, so black_piece[6] gives [n]6.
  // Messages for black fields start with "white" as well.
  const Case cases[] = {
      {[](Bitboard& p) { p.all_piece ^= 1; }, "white test_all_piece != bitboard->all_piece\n"},
      {[](Bitboard& p) { p.all_white_piece ^= 1; }, "white test_all_white_piece != bitboard->all_white_piece\n"},
      {[](Bitboard& p) { p.all_black_piece ^= 1; }, "white test_all_black_piece != bitboard->all_black_piece\n"},
      {[](Bitboard& p) { p.colour_move ^= 1; }, "white test_colour_move != bitboard->colour_move\n"},
      {[](Bitboard& p) { p.taking_passage_yes ^= 1; },
       "white test_taking_passage_yes != bitboard->taking_passage_yes\n"},
      {[](Bitboard& p) { p.taking_passage_x ^= 1; }, "white test_taking_passage_x != bitboard->taking_passage_x\n"},
      {[](Bitboard& p) { p.taking_passage_y ^= 1; }, "white test_taking_passage_y != bitboard->taking_passage_y\n"},
      {[](Bitboard& p) { p.castling_Q ^= 1; }, "white test_castling_Q != bitboard->castling_Q\n"},
      {[](Bitboard& p) { p.castling_K ^= 1; }, "white test_castling_K != bitboard->castling_K\n"},
      {[](Bitboard& p) { p.castling_q ^= 1; }, "white test_castling_q != bitboard->castling_q\n"},
      {[](Bitboard& p) { p.castling_k ^= 1; }, "white test_castling_k != bitboard->castling_k\n"},
      {[](Bitboard& p) { p.hash_key ^= u64(1) << 63; }, "white test_hash_key !=  bitboard->hash_key\n"},
      {[](Bitboard& p) { p.value_white_material += 100; },
       "white test_value_white_material != bitboard->value_white_material\n"},
      {[](Bitboard& p) { p.value_black_material -= 1; },
       "white test_value_black_material != bitboard->value_black_material\n"},
      {[](Bitboard& p) { p.white_piece[0] = 1; }, "white test_white_piece[n] = bitboard->white_piece[n]0\n"},
      {[](Bitboard& p) { p.black_piece[6] ^= 1; }, "white test_black_piece[n] = bitboard->black_piece[n]6\n"},
      {[](Bitboard& p) { p.white_name_from_coord[0] = 0; },
       "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]0\n"},
      {[](Bitboard& p) { p.black_name_from_coord[63] = 5; },
       "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]63\n"},
  };
  // Each case starts from a fresh pair. A change left over from an earlier case would add its own
  // line and break the exact match.
  for (const Case& c : cases) {
    const Bitboard test = Kiwipete();
    Bitboard p = test;
    c.change(p);
    EXPECT_EQ(Compare(test, p), c.message);
  }
}

// The changes are made in a different order from the expected output, so the order can come only
// from the comparison. Single fields come first, then the piece sets, then the square names.
// Within each pair of arrays the index decides, not the colour: black 2 precedes white 3, and
// black 10 precedes white 12.
TEST(SelfTest, DifferencesComeInFieldOrderWithTheArraysInterleaved) {
  const Bitboard test = Kiwipete();
  Bitboard p = test;
  p.black_name_from_coord[10] = 2;
  p.white_name_from_coord[12] = 0;
  p.white_piece[3] ^= 4;
  p.black_piece[2] ^= 4;
  p.hash_key ^= 8;
  p.all_piece ^= 8;
  EXPECT_EQ(Compare(test, p),
            "white test_all_piece != bitboard->all_piece\n"
            "white test_hash_key !=  bitboard->hash_key\n"
            "white test_black_piece[n] = bitboard->black_piece[n]2\n"
            "white test_white_piece[n] = bitboard->white_piece[n]3\n"
            "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]10\n"
            "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]12\n");
}

// Runs in a fresh directory and comes back to the one it started in.
class TestLog : public testing::Test {
 protected:
  // The log is opened by a relative name, so each test needs a working directory of its own. A
  // failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/tavrik-log-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    work_dir = dir;
    ASSERT_EQ(chdir(dir), 0);
  }
  // Steps out of the directory, then deletes the file, then the directory, because rmdir removes
  // only an empty one. The results of the deletions are ignored: a test may have created no file
  // or already removed the directory.
  void TearDown() override {
    EXPECT_EQ(chdir(old_dir), 0);
    std::remove((work_dir + "/_TEST_DEEPENING.txt").c_str());
    rmdir(work_dir.c_str());
  }
  // Returns -1 when the file is missing, which keeps that case apart from an existing empty file
  // of size 0.
  static long Size() {
    struct stat s{};
    return stat("_TEST_DEEPENING.txt", &s) == 0 ? long(s.st_size) : -1;
  }
  char old_dir[4096] = {};
  std::string work_dir;
};

TEST_F(TestLog, SearchesCreateItAndLeaveItEmpty) {
  EXPECT_EQ(Size(), -1);
  Bitboard board;
  Clear_Position(board);
  testing::internal::CaptureStdout();
  // All commands share one board, so each search runs on the position set just before it. Two
  // searches make the log open and close more than once.
  for (const char* line : {"uci", "position startpos", "go depth 3", "position startpos moves e2e4", "go depth 2"})
    Handle_Command(board, line);
  const std::string out = testing::internal::GetCapturedStdout();
  // Zero, not -1: the file was created but nothing was written to it.
  EXPECT_EQ(Size(), 0);
  // A correct search prints no diagnostic line.
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  // Every message listed in the field test starts with this prefix, so one search catches a
  // difference in any field.
  EXPECT_EQ(out.find("white test_"), std::string::npos) << out;
}

TEST_F(TestLog, AppendsToWhatIsThereAndNeverWrites) {
  // Creates a log of five bytes. A size of 5 at the end shows that opening did not truncate it and
  // that closing added nothing.
  std::FILE* f = std::fopen("_TEST_DEEPENING.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("kept\n", f);
  std::fclose(f);
  Test_Log_Open();
  Test_Log_Close();
  Test_Log_Close();  // closing twice is harmless
  EXPECT_EQ(Size(), 5);
}

TEST_F(TestLog, AFileThatCannotBeOpenedIsIgnored) {
  // The removal works because nothing has been created in the directory yet. After it no file can
  // be created under a relative name, so the open must fail; TearDown still gets back through the
  // absolute path it saved.
  ASSERT_EQ(rmdir(work_dir.c_str()), 0);  // the working directory is gone
  testing::internal::CaptureStdout();
  Test_Log_Open();
  Test_Log_Close();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(Size(), -1);
}

}  // namespace

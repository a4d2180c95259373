// The strict writer, fed in pieces as the engine writes: a line split between writes comes out
// as the same line written whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/output.h"

namespace {

std::string Strict(const std::vector<std::string>& pieces) {
  output_strict_lines = true;
  EXPECT_TRUE(Output_Capture_Begin());
  for (const std::string& piece : pieces) Output_Write(piece.c_str(), piece.size(), false);
  const std::string text = Output_Capture_End();
  output_strict_lines = false;
  return text;
}

}  // namespace

TEST(StrictOutput, OneBlankBetweenWordsAndNoEmptyLine) {
  const struct {
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {{"uciok \n"}, "uciok\n"},
      {{"info  depth 1 pv e2e4  e7e5  \n"}, "info depth 1 pv e2e4 e7e5\n"},
      {{"info ", " nps 5", "  ", "\n"}, "info nps 5\n"},        // blanks held across writes
      {{"a ", "", " b\n"}, "a b\n"},                             // and written once a word follows
      {{"\n", "  \n", "x\n", "\n"}, "x\n"},                      // empty and blank lines dropped
      {{"\nERROR LINE \n value = 5\n"}, "ERROR LINE\nvalue = 5\n"},  // blanks that begin a line
  };
  for (const auto& c : cases) EXPECT_EQ(Strict(c.pieces), c.expected) << c.expected;
}

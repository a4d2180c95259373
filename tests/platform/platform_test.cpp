#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux_rand.h"
#include "platform/os.h"
#include "platform/text_mode.h"

// The copy that builds the keys where the C library draws another sequence must never drift
// from the library it copies. Seed 0 is read as 1 by the library.
TEST(LinuxRand, DrawsTheLibrarySequence) {
  for (const unsigned seed : {1u, 0u, 12345u, 4294967295u}) {
    std::srand(seed);
    Linux_Rand copy(seed);
    int first_difference = -1;
    for (int i = 0; i < 1000000 && first_difference < 0; ++i)
      if (copy() != std::rand()) first_difference = i;
    EXPECT_EQ(first_difference, -1) << "seed " << seed;
  }
  // Unseeded, the library starts as if seeded with 1; the state is ready at compile time.
  static_assert(Linux_Rand()() == 1804289383);
}

namespace {

// What the filter makes of input that arrives in the given pieces, then ends.
std::string Filtered(const std::vector<std::string>& pieces) {
  Return_Filter filter;
  std::string result;
  for (const std::string& piece : pieces) {
    std::string out(piece.size() + 1, '\0');
    out.resize(Filter_Returns(filter, piece.data(), piece.size(), out.data()));
    result += out;
  }
  char last[1];
  result.append(last, Filter_End(filter, last));
  return result;
}

}  // namespace

TEST(TextMode, ReturnBeforeFeedIsDropped) {
  const struct {
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {{"uci\r\nisready\r\n"}, "uci\nisready\n"},
      {{"uci\r", "\nisready\r", "\n"}, "uci\nisready\n"},  // the pair split between reads
      {{"a\rb\r\r\n"}, "a\rb\r\n"},                            // returns not before a feed stay
      {{"stop\r"}, "stop\r"},                                  // a return at the very end
      {{"\r", "\r", "x"}, "\r\rx"},
      {{"\n\n"}, "\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Filtered(c.pieces), c.expected) << c.expected;
}

// The table's memory, below and above the size that goes on large pages: zero-filled, every
// byte writable, and a large table starts on a page boundary of its own.
TEST(TableMemory, ZeroFilledAndWritable) {
  for (const std::size_t bytes : {std::size_t(24), std::size_t(786432), std::size_t(3) << 20, std::size_t(48) << 20}) {
    auto* table = static_cast<unsigned char*>(Os_Table_Allocate(bytes));
    ASSERT_NE(table, nullptr) << bytes;
    std::size_t nonzero = table[bytes - 1] != 0;
    for (std::size_t i = 0; i < bytes; i += 4093) nonzero += table[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    std::memset(table, 0xA5, bytes);
    EXPECT_EQ(table[bytes - 1], 0xA5) << bytes;
#if defined(__linux__)
    if (bytes >= (std::size_t(2) << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table) % (std::size_t(2) << 20), 0u) << bytes;
    }
#endif
    Os_Table_Release(table, bytes);
  }
  Os_Table_Release(nullptr, 0);
}

// The go line without the search: its number conversion against the C library's, its
// tokenizer against a model that splits the line first, and the limits planned from it.
#include <cmath>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "board/text.h"
#include "board/zobrist.h"
#include "fuzz/harness.h"
#include "search/deepening.h"
#include "uci/commands.h"

namespace {

char line[65534];

// The conversion the engine stands in for: 64-bit, saturating, cut to 32 bits.
i32 Library_Value(const char* text) { return i32(u32(u64(std::strtoll(text, nullptr, 10)))); }

// The first token is skipped whatever it is, and a keyword takes the next token as its value even
// if that is a keyword too: in "go wtime depth 5", wtime reads "depth" as 0 and the 5 is ignored.
Go_Parameters Model(const char* text) {
  std::vector<std::string_view> tokens;
  for (std::string_view rest(text); !rest.empty();) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == rest.npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    tokens.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  Go_Parameters g;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::string_view t = tokens[i];
    if (t == "infinite") g.infinite = 1;
    const bool integer = t == "depth" || t == "movestogo";
    const bool seconds = t == "wtime" || t == "btime" || t == "winc" || t == "binc" || t == "movetime";
    if (!integer && !seconds) continue;
    // A keyword that ends the line has no value, so its field keeps the default.
    if (++i == tokens.size()) break;
    // A string_view into the line has no terminator of its own, and strtoll needs one, hence the
    // copy.
    const std::string value(tokens[i]);
    const i32 v = Library_Value(value.c_str());
    if (t == "depth") g.depth = v;
    if (t == "movestogo") g.movestogo = v;
    if (t == "wtime") g.wtime = v / 1000.0;
    if (t == "btime") g.btime = v / 1000.0;
    if (t == "winc") g.winc = v / 1000.0;
    if (t == "binc") g.binc = v / 1000.0;
    if (t == "movetime") g.movetime = v / 1000.0;
  }
  return g;
}

// Exact comparison of the doubles is intended: both sides must arrive at the same quotient, not a
// close one.
bool Same(const Go_Parameters& a, const Go_Parameters& b) {
  return a.depth == b.depth && a.movestogo == b.movestogo && a.infinite == b.infinite && a.wtime == b.wtime &&
         a.btime == b.btime && a.winc == b.winc && a.binc == b.binc && a.movetime == b.movetime;
}

void Check_Plan(const Go_Parameters& g, int white) {
  const Search_Limits l =
      Plan_Search(white, u8(g.depth), u8(g.movestogo), g.infinite, g.wtime, g.btime, g.winc, g.binc, g.movetime);
  HARNESS_REQUIRE(std::isfinite(l.budget) && std::isfinite(l.time_limit) && std::isfinite(l.move_cap), "limits");
  HARNESS_REQUIRE(l.time_limit == 30 * l.budget, "iteration limit is not 30 budgets");
  // Only the low 8 bits of the depth count: 256 plans as depth 0, while 511 becomes 255, which
  // means no depth limit.
  if (u8(g.depth) != 255) {
    HARNESS_REQUIRE(l.max_depth == u8(g.depth) && l.budget == -1.0 && l.move_cap < 0, "a depth-limited search");
    return;
  }
  HARNESS_REQUIRE(l.max_depth == 0 || l.max_depth == 50, "depth limit");
  // -1.0 marks an absent time, so "movetime -1000" counts as not given, while "movetime -500"
  // gives -0.5 and must yield a cap of exactly 0.
  if (!g.infinite && g.movetime != -1.0) {
    HARNESS_REQUIRE(l.move_cap >= 0 && l.move_cap <= (g.movetime > 0 ? g.movetime : 0), "cap beyond the move time");
    return;
  }
  // Only the mover's own clock bounds the cap: with 60 seconds left it may be 15 at most. A
  // negative cap means none.
  const double clock = white ? g.wtime : g.btime;
  if (l.move_cap >= 0) HARNESS_REQUIRE(l.move_cap <= (clock > 0 ? clock / 4 : 0), "cap beyond a quarter of the clock");
  if (!g.infinite && clock != -1.0) HARNESS_REQUIRE(l.move_cap >= 0, "a clock without a cap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Leaves room for the terminator; a zero byte inside the input ends the text earlier for both
  // conversions.
  if (size >= sizeof line) size = sizeof line - 1;
  std::memcpy(line, data, size);
  line[size] = 0;
  HARNESS_REQUIRE(Text_To_Int(line) == Library_Value(line), "number conversion differs from the library's");

  const Go_Parameters g = Parse_Go_Line(line);
  HARNESS_REQUIRE(Same(g, Model(line)), "go parameters differ from the model");
  // Taken from the input's size, so a saved input replays with the same ply, 0 to 299.
  game_ply = u16(size % 300);
  Check_Plan(g, 1);
  Check_Plan(g, 0);
  return 0;
}

// `go` in the standard mode: every parameter of the protocol, each checked.
#include <cstdio>
#include <cstring>

#include "board/bitboard.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/standard.h"
#include "search/strength.h"
#include "uci/commands.h"
#include "uci/options.h"
#include "uci/words.h"

namespace {

void Say(const char* format, const char* word) {
  char text[400];
  std::snprintf(text, sizeof text, format, word);
  Info_Standard_String(text);
}

bool Read_Move_Name(const char* w, Move_Name& n) {
  const std::size_t length = std::strlen(w);
  if (length < 4 || length > 5) return false;
  if (w[0] < 'a' || w[0] > 'h' || w[2] < 'a' || w[2] > 'h' || w[1] < '1' || w[1] > '8' || w[3] < '1' || w[3] > '8')
    return false;
  // Squares count from a1 = 0 along the ranks, so e2 is 4 + 8 * 1 = 12 and h8 is 63.
  n.from = u8(w[0] - 'a' + 8 * (w[1] - '1'));
  n.to = u8(w[2] - 'a' + 8 * (w[3] - '1'));
  n.promoted = 0;
  if (length == 5) {
    const char* at = std::strchr("nbrq", w[4]);
    if (!at || !w[4]) return false;
    // The letters stand in the order of the piece codes, which must run on from KNIGHT: n adds 0
    // and q adds 3.
    n.promoted = u8(KNIGHT + (at - "nbrq"));
  }
  return true;
}

const char* const keywords[] = {"depth", "nodes", "mate", "movetime", "wtime", "btime", "winc",
                                "binc", "movestogo", "infinite", "ponder", "searchmoves"};

bool Is_Keyword(const char* w) {
  for (const char* k : keywords)
    if (!std::strcmp(w, k)) return true;
  return false;
}

}  // namespace

void Standard_Go_Command(Bitboard& p, const char* line) {
  Standard_Go& g = shared.standard_go;
  // The object is shared and outlives the command, so it is reset here; otherwise searchmoves or a
  // node limit of the last go would carry over.
  g = Standard_Go{};
  i64 depth = -1, wtime = -1, btime = -1, winc = 0, binc = 0, movestogo = -1, movetime = -1;
  char word[256];
  const char* at = line;
  Next_Word(at, word, sizeof word);
  bool have_word = Next_Word(at, word, sizeof word);
  // While have_word is true, word holds a word not yet dealt with. Each branch must read on before
  // it continues, or leave a keyword there for the next pass.
  while (have_word) {
    if (!std::strcmp(word, "infinite") || !std::strcmp(word, "ponder")) {
      (word[0] == 'i' ? g.infinite : g.ponder) = true;
      have_word = Next_Word(at, word, sizeof word);
      continue;
    }
    if (!std::strcmp(word, "searchmoves")) {
      // The list has no end mark, so it runs until a keyword or the end of the line. That keyword
      // stays in word for the outer loop.
      while ((have_word = Next_Word(at, word, sizeof word)) && !Is_Keyword(word)) {
        Move_Name n;
        if (!Read_Move_Name(word, n)) Say("searchmoves: %s is not a move: ignored", word);
        else if (g.searchmoves_count < 256) g.searchmoves[g.searchmoves_count++] = n;
      }
      continue;
    }
    i64* value = !std::strcmp(word, "depth")       ? &depth
                 : !std::strcmp(word, "wtime")     ? &wtime
                 : !std::strcmp(word, "btime")     ? &btime
                 : !std::strcmp(word, "winc")      ? &winc
                 : !std::strcmp(word, "binc")      ? &binc
                 : !std::strcmp(word, "movestogo") ? &movestogo
                 : !std::strcmp(word, "movetime")  ? &movetime
                                                   : nullptr;
    i64 nodes = 0, mate = 0;
    if (!std::strcmp(word, "nodes")) value = &nodes;
    if (!std::strcmp(word, "mate")) value = &mate;
    if (!value) {
      Say("go: unknown word %s: ignored", word);
      have_word = Next_Word(at, word, sizeof word);
      continue;
    }
    // The next read overwrites word, and the messages below still need the keyword.
    char key[sizeof word];
    std::snprintf(key, sizeof key, "%s", word);
    i64 n = 0;
    const bool got = Next_Word(at, word, sizeof word);
    if (!got || !Word_To_Integer(word, n)) {
      Say("go: %s needs a whole number: ignored", key);
      if (!got) break;
      // "go depth wtime 5000": the word that is no number may start the next parameter.
      have_word = Is_Keyword(word) || Next_Word(at, word, sizeof word);
      continue;
    }
    // Clocks already run out count as no time left; the other limits must be positive.
    const bool clock = value == &wtime || value == &btime || value == &winc || value == &binc || value == &movetime;
    // A clock may be negative down to -2^40 ms and is then stored as 0: wtime -50 becomes 0, while
    // depth 0 is refused. This also keeps a given clock from being taken for the -1 of one not
    // given.
    if (n < (clock ? -(i64(1) << 40) : 1)) {
      Say("go: %s must be positive: ignored", key);
    } else {
      *value = clock && n < 0 ? 0 : n;
      if (value == &nodes) g.nodes = u64(nodes);
      if (value == &mate) g.mate = mate > 1000 ? 1000 : int(mate);
    }
    have_word = Next_Word(at, word, sizeof word);
  }

  if (!hash_table) Standard_Engine_Init();
  Hash_Age_Increment();
  const Engine_Options& o = engine_options;
  g.multipv = o.multipv;
  g.move_overhead = o.move_overhead / 1000.0;
  if (o.limit_strength) {
    g.strength = Strength_For_Elo(o.elo);
    // The smaller node limit wins, and 0 means no limit on either side.
    if (g.strength.nodes && (!g.nodes || g.strength.nodes < g.nodes)) g.nodes = g.strength.nodes;
  }
  // The default mode's plan of a clock or a move time, on what the host's lag leaves of it.
  const bool timed = movetime != -1 || wtime != -1 || btime != -1 || movestogo != -1;
  const double lag = g.move_overhead;
  // With an overhead of 100 ms, 1000 ms become 0.9 s and 50 ms become 0.0. The -1 passes through
  // unchanged, so a clock not given stays so.
  auto seconds = [lag](i64 ms) { return ms == -1 ? -1.0 : (ms / 1000.0 > lag ? ms / 1000.0 - lag : 0.0); };
  Search_Limits clock{-1.0, 0, -1.0, 50};
  // 255 stands for a value not given, so movestogo is capped at 254; its own -1 turns into 255 in
  // the cast.
  if (timed)
    clock = Plan_Search(p.colour_move, 255, movestogo > 254 ? 254 : u8(movestogo), 0, seconds(wtime), seconds(btime),
                        winc / 1000.0, binc / 1000.0, seconds(movetime));
  // Set after the plan, which would otherwise replace it. Depths 1 to 49 are kept; no depth, or
  // one of 50 or more, gives 50.
  clock.max_depth = u8(depth > 0 && depth < 50 ? depth : 50);
  Standard_Search(p, clock, timed);
}

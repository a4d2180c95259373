/*
 * Keeps the standard mode's options in one table that serves both for listing them and for setting
 * them. Each row points at a member of Engine_Options, so a value is read or stored without code
 * of its own for each name. Setoption_Command splits the line into a name and a value, finds the
 * row, checks the value and stores it in the global engine_options, where the go command reads it
 * later.
 */
#include "uci/options.h"

#include <cstdio>
#include <cstring>

#include "platform/output.h"
#include "search/hash_table.h"
#include "search/helpers.h"
#include "search/standard.h"
#include "search/strength.h"
#include "uci/words.h"

Engine_Options engine_options{.elo = strength_elo_max};

namespace {

enum class Kind { spin, check, button };

// A spin row fills number and a check row fills flag; the other pointer is null and must not be
// followed, so kind is tested first. A button has neither.
struct Option {
  const char* name;
  Kind kind;
  int min, max;
  int Engine_Options::*number;  // spin
  bool Engine_Options::*flag;   // check
};

void Clear_Hash() {
  if (hash_table) Hash_Clear();
}

// A new size takes effect at once when the table exists, else at `uci`.
void Resize_Hash() {
  if (!hash_table) return;
  Hash_Resize(u16(engine_options.hash));
  Hash_Clear();
}

using O = Engine_Options;
const Option options[] = {
    {"Hash", Kind::spin, 1, 1024, &O::hash, nullptr},
    {"Threads", Kind::spin, 1, 256, &O::threads, nullptr},
    {"Clear Hash", Kind::button, 0, 0, nullptr, nullptr},
    {"Ponder", Kind::check, 0, 0, nullptr, &O::ponder},
    {"MultiPV", Kind::spin, 1, 256, &O::multipv, nullptr},
    {"UCI_LimitStrength", Kind::check, 0, 0, nullptr, &O::limit_strength},
    {"UCI_Elo", Kind::spin, strength_elo_min, strength_elo_max, &O::elo, nullptr},
    {"Move Overhead", Kind::spin, 0, 5000, &O::move_overhead, nullptr},
};

// Where fewer threads can be had than asked for (the web build without threads, or with
// fewer workers than asked), the search runs with those it has, and says so.
void Set_Threads() {
  Helpers_Set(engine_options.threads);
  const int threads = Helper_Count() + 1;
  if (threads >= engine_options.threads) return;
  char text[128];
  std::snprintf(text, sizeof text, "option Threads %d: searches with %d here, the most this engine can",
                engine_options.threads, threads);
  Info_Standard_String(text);
}

void Say(const char* format, const char* a, const char* b = "") {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b);
  Info_Standard_String(text);
}

}  // namespace

void Print_Options() {
  // A fresh object supplies the defaults, so the list stays the same after setoption has changed
  // engine_options.
  const Engine_Options defaults{.elo = strength_elo_max};
  char line[160];
  for (const Option& opt : options) {
    if (opt.kind == Kind::button) {
      std::snprintf(line, sizeof line, "option name %s type button\n", opt.name);
    } else if (opt.kind == Kind::check) {
      std::snprintf(line, sizeof line, "option name %s type check default %s\n", opt.name,
                    defaults.*opt.flag ? "true" : "false");
    } else {
      std::snprintf(line, sizeof line, "option name %s type spin default %d min %d max %d\n", opt.name,
                    defaults.*opt.number, opt.min, opt.max);
    }
    Output_Write(line);
  }
}

void Setoption_Command(const char* line) {
  // setoption name <words> [value <words>]: both may hold blanks.
  char name[256] = "", value[256] = "", word[256];
  const char* at = line;
  Next_Word(at, word, sizeof word);
  char* into = nullptr;
  bool has_value = false;
  while (Next_Word(at, word, sizeof word)) {
    if (!into && !std::strcmp(word, "name")) {
      into = name;
      continue;
    }
    // Only the first "value" after the name switches over. Once into points at value, a further
    // "value" or "name" is ordinary text and is joined to it.
    if (into == name && !std::strcmp(word, "value")) {
      into = value;
      has_value = true;
      continue;
    }
    if (!into) break;
    // Words are joined with one blank, however many stood between them. Both tests keep the length
    // at 254 or less, inside the 256 bytes; a word that does not fit is left out whole.
    if (*into && std::strlen(into) + 1 < 255) std::strcat(into, " ");
    if (std::strlen(into) + std::strlen(word) < 255) std::strcat(into, word);
  }
  if (!*name) return Info_Standard_String("setoption needs: setoption name <id> [value <x>]");
  for (const Option& opt : options) {
    if (!Same_Text_Any_Case(name, opt.name)) continue;
    if (opt.kind == Kind::button) {
      Clear_Hash();
      return;
    }
    if (!has_value || !*value) return Say("option %s needs a value", opt.name);
    if (opt.kind == Kind::check) {
      if (!Same_Text_Any_Case(value, "true") && !Same_Text_Any_Case(value, "false"))
        return Say("option %s takes true or false, not %s: ignored", opt.name, value);
      engine_options.*opt.flag = Same_Text_Any_Case(value, "true");
      return;
    }
    i64 n = 0;
    // Both limits are allowed values: Hash takes 1 and 1024 but refuses 0 and 1025. A refused
    // value leaves the old setting in place.
    if (!Word_To_Integer(value, n) || n < opt.min || n > opt.max) {
      char range[64];
      std::snprintf(range, sizeof range, "%s (%d to %d)", value, opt.min, opt.max);
      return Say("option %s cannot take %s: ignored", opt.name, range);
    }
    engine_options.*opt.number = int(n);
    // Resize_Hash takes the size from engine_options, so the number has to be stored first.
    if (opt.number == &O::hash) Resize_Hash();
    if (opt.number == &O::threads) Set_Threads();
    return;
  }
  Say("unknown option %s: ignored", name);
}

#include "platform/output.h"

#include <cstdio>
#include <cstring>

#include "platform/os.h"

bool output_strict_lines = false;
bool output_reply_words = false;

namespace {

// The state of the line being written, kept across writes, so a line written in pieces comes
// out the same as one written whole: whether a word has been written on it, and whether
// blanks followed its last word (written as one blank only if another word follows).
bool line_has_word = false;
bool blank_held = false;

// A line's first word is held until it is whole: a line that a UCI host would not know (a
// warning, a diagnostic) goes out as an info string, which every host shows or skips.
char first_word[16];
std::size_t first_length = 0;
bool first_pending = false;

bool Is_Reply_Word(const char* word, std::size_t length) {
  static const char* const replies[] = {"id", "uciok", "readyok", "bestmove", "copyprotection", "registration",
                                        "info", "option"};
  for (const char* r : replies)
    if (std::strlen(r) == length && !std::memcmp(r, word, length)) return true;
  return false;
}

void Release_First_Word() {
  if (!Is_Reply_Word(first_word, first_length)) std::fputs("info string ", stdout);
  std::fwrite(first_word, 1, first_length, stdout);
  first_pending = false;
}

void Write_Strict(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (first_pending) Release_First_Word();
      blank_held = line_has_word;
    } else if (c == '\n') {
      if (first_pending) Release_First_Word();
      if (line_has_word) std::fputc('\n', stdout);
      line_has_word = blank_held = false;
    } else if (output_reply_words && !line_has_word) {
      first_word[0] = c;
      first_length = 1;
      first_pending = line_has_word = true;
    } else if (first_pending && first_length < sizeof first_word) {
      first_word[first_length++] = c;
    } else {
      if (first_pending) Release_First_Word();
      if (blank_held) std::fputc(' ', stdout);
      std::fputc(c, stdout);
      line_has_word = true;
      blank_held = false;
    }
  }
}

std::FILE* capture_file = nullptr;
int saved_output = -1;

}  // namespace

void Output_Write(const char* text, std::size_t length, bool flush) {
  if (output_strict_lines) Write_Strict(text, length);
  else std::fwrite(text, 1, length, stdout);
  if (flush) std::fflush(stdout);
}

void Output_Write(const char* text) { Output_Write(text, std::strlen(text), false); }

bool Output_Capture_Begin() {
  capture_file = Os_Temporary_File();
  if (!capture_file) return false;
  saved_output = Os_Redirect_Output(capture_file);
  if (saved_output >= 0) return true;
  std::fclose(capture_file);
  capture_file = nullptr;
  return false;
}

std::string Output_Capture_End() {
  Os_Restore_Output(saved_output);
  std::string text;
  std::rewind(capture_file);
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, capture_file)) > 0;) text.append(chunk, got);
  std::fclose(capture_file);
  capture_file = nullptr;
  return text;
}

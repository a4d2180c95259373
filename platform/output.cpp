#include "platform/output.h"

#include <cstdio>
#include <cstring>

#include "platform/os.h"

bool output_strict_lines = false;

namespace {

// The state of the line being written, kept across writes, so a line written in pieces comes
// out the same as one written whole: whether a word has been written on it, and whether
// blanks followed its last word (written as one blank only if another word follows).
bool line_has_word = false;
bool blank_held = false;

void Write_Strict(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == ' ') {
      blank_held = line_has_word;
    } else if (c == '\n') {
      if (line_has_word) std::fputc('\n', stdout);
      line_has_word = blank_held = false;
    } else {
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

#include "platform/output.h"

#include <cstdio>
#include <cstring>

#include "platform/os.h"

bool output_strict_lines = false;

namespace {

// Blanks seen in strict mode but not yet written: they are kept back until something other
// than a line feed follows, so a line split over two writes is stripped all the same.
std::size_t held_blanks = 0;

void Write_Strict(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == ' ') {
      ++held_blanks;
      continue;
    }
    if (c != '\n')
      for (; held_blanks > 0; --held_blanks) std::fputc(' ', stdout);
    held_blanks = 0;
    std::fputc(c, stdout);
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

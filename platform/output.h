// Standard output: the writer that engine lines go through, and the capture with which the
// bench reads back what the engine wrote.
#pragma once
#include <cstddef>
#include <string>

// Set by --strict-uci: every line in the form the UCI text gives, for GUIs that read no other.
// This writer drops blanks at either end of a line and empty lines and writes one blank
// between words; the search adds what only it knows (a time field, mates in moves).
extern bool output_strict_lines;
// With the strict form: a line that begins with no word of a UCI reply becomes an info string.
extern bool output_reply_words;

void Output_Write(const char* text, std::size_t length, bool flush);
void Output_Write(const char* text);

// Sends standard output to a temporary file until Output_Capture_End, which restores it and
// returns what was written. Output_Capture_Begin is false when no temporary file can be made.
bool Output_Capture_Begin();
std::string Output_Capture_End();

// Standard output: the writer that engine lines go through, and the capture with which the
// bench reads back what the engine wrote.
#pragma once
#include <cstddef>
#include <string>

// Set by --strict-uci: blanks right before a line feed are dropped, for GUIs that compare
// whole lines ("uciok", not "uciok ").
extern bool output_strict_lines;

void Output_Write(const char* text, std::size_t length, bool flush);
void Output_Write(const char* text);

// Sends standard output to a temporary file until Output_Capture_End, which restores it and
// returns what was written. Output_Capture_Begin is false when no temporary file can be made.
bool Output_Capture_Begin();
std::string Output_Capture_End();

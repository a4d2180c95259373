// Line input from standard input, shared by the command loop and the search's polling.
#pragma once
#include <cstddef>

enum class Read_Status { line, end, too_long };

// Reads one line, without its line feed, into buffer (capacity bytes, terminator included).
// Pending output is flushed first. A last line without a line feed is still a line.
// A line that does not fit is consumed whole and reported as too_long.
Read_Status Read_Line(char* buffer, std::size_t capacity);

// Whether a whole line (or the end of input) can be read without waiting. Lines the stream
// has already buffered count, so a burst such as "go infinite" and "stop" is seen.
bool Input_Pending();

// Forgets buffered input and a seen end of input, as if a new stream began (for harnesses).
void Line_Reader_Reset();

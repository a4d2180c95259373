// Every call into the operating system: the raw read of standard input, the test whether
// input is waiting, and the two clocks. One implementation per system, chosen by the build.
#pragma once
#include <cstddef>
#include <cstdint>

// One read of whatever standard input has, at most capacity bytes, waiting for at least one;
// 0 at the end of input or on an error.
std::size_t Os_Read_Input(char* buffer, std::size_t capacity);

// Whether a read of standard input would return at once.
bool Os_Input_Waiting();

// Processor time of the whole process and a monotonic wall clock, in microseconds.
std::int64_t Os_Process_Microseconds();
std::int64_t Os_Wall_Microseconds();

// Every call into the operating system: the raw read of standard input, the test whether
// input is waiting, the two clocks, the redirection of standard output the bench needs, and
// the C library's generator. One implementation per system, chosen by the build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// One read of whatever standard input has, at most capacity bytes, waiting for at least one;
// 0 at the end of input or on an error. Where the system reads text with carriage returns
// and line feeds, a return right before a feed is dropped.
std::size_t Os_Read_Input(char* buffer, std::size_t capacity);

// Whether a read of standard input would return at once.
bool Os_Input_Waiting();

// Processor time of the whole process and a monotonic wall clock, in microseconds.
std::int64_t Os_Process_Microseconds();
std::int64_t Os_Wall_Microseconds();

// Standard output as raw bytes: a line feed is written as a line feed on every system.
// Programs call it once, before they write anything.
void Os_Binary_Output();

// A temporary file opened for update, removed when closed; nullptr on failure.
std::FILE* Os_Temporary_File();

// Standard output into file until Os_Restore_Output(handle) with the returned handle;
// -1 on failure (nothing redirected).
int Os_Redirect_Output(std::FILE* file);
void Os_Restore_Output(int handle);

// Zero-filled memory for the transposition table, nullptr when there is none; released with
// the same size. On large pages where the system has them (platform/table_memory.cpp).
void* Os_Table_Allocate(std::size_t bytes);
void Os_Table_Release(void* table, std::size_t bytes);

// The next value of the C library's unseeded rand() as the Linux C library draws it.
int Os_Rand();

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>

#include "platform/linux_rand.h"
#include "platform/os.h"
#include "platform/text_mode.h"

namespace {

// Standard input is read by a thread of its own, with blocking reads, into this queue; the
// engine's thread only looks at the queue. A peek does not serve: on a pipe it may fail (wine
// refuses it on a pipe a Linux process handed over), and a console has no line to peek at.
struct Input_Queue {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;  // bytes added or taken, or the end
  char data[1 << 16];
  std::size_t start = 0, end = 0;
  bool at_end = false;
};

Input_Queue queue;
bool reader_started = false;

// Appends text to the queue, waiting for room; the end of input is marked when last.
void Queue_Append(const char* text, std::size_t length, bool last) {
  AcquireSRWLockExclusive(&queue.lock);
  while (sizeof queue.data - (queue.end - queue.start) < length)
    SleepConditionVariableSRW(&queue.changed, &queue.lock, INFINITE, 0);
  if (sizeof queue.data - queue.end < length) {
    std::memmove(queue.data, queue.data + queue.start, queue.end - queue.start);
    queue.end -= queue.start;
    queue.start = 0;
  }
  if (length) std::memcpy(queue.data + queue.end, text, length);
  queue.end += length;
  queue.at_end = last;
  ReleaseSRWLockExclusive(&queue.lock);
  WakeAllConditionVariable(&queue.changed);
}

// A broken pipe, a closed console, the end of a file or any failure ends the input, as the
// end of input does elsewhere.
DWORD WINAPI Read_Standard_Input(void*) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  Return_Filter filter;
  char chunk[4096], text[sizeof chunk + 1];
  for (;;) {
    DWORD got = 0;
    const bool more = input != nullptr && input != INVALID_HANDLE_VALUE &&
                      ReadFile(input, chunk, sizeof chunk, &got, nullptr) && got > 0;
    Queue_Append(text, more ? Filter_Returns(filter, chunk, got, text) : Filter_End(filter, text), !more);
    if (!more) return 0;
  }
}

void Start_Reader() {
  if (reader_started) return;
  reader_started = true;
  const HANDLE thread = CreateThread(nullptr, 64 * 1024, Read_Standard_Input, nullptr, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else {
    Queue_Append(nullptr, 0, true);
  }
}

std::int64_t Ticks(FILETIME t) { return std::int64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

}  // namespace

std::size_t Os_Read_Input(char* buffer, std::size_t capacity) {
  Start_Reader();
  AcquireSRWLockExclusive(&queue.lock);
  while (queue.start == queue.end && !queue.at_end)
    SleepConditionVariableSRW(&queue.changed, &queue.lock, INFINITE, 0);
  const std::size_t available = queue.end - queue.start;
  const std::size_t length = available < capacity ? available : capacity;
  std::memcpy(buffer, queue.data + queue.start, length);
  queue.start += length;
  ReleaseSRWLockExclusive(&queue.lock);
  WakeAllConditionVariable(&queue.changed);
  return length;
}

bool Os_Input_Waiting() {
  Start_Reader();
  AcquireSRWLockShared(&queue.lock);
  const bool waiting = queue.start != queue.end || queue.at_end;
  ReleaseSRWLockShared(&queue.lock);
  return waiting;
}

// User and kernel time; the system counts in units of 100 ns.
std::int64_t Os_Process_Microseconds() {
  FILETIME creation, exit, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0;
  return (Ticks(kernel) + Ticks(user)) / 10;
}

std::int64_t Os_Wall_Microseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const std::int64_t f = frequency.QuadPart;
  return now.QuadPart / f * 1000000 + now.QuadPart % f * 1000000 / f;
}

void Os_Binary_Output() { _setmode(_fileno(stdout), _O_BINARY); }

// The C library's tmpfile() would create its file in the root of the drive, which ordinary
// users may not write; "D" removes the file when it is closed.
std::FILE* Os_Temporary_File() {
  char folder[MAX_PATH + 1], name[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameA(folder, "tvk", 0, name) == 0) return nullptr;
  std::FILE* file = std::fopen(name, "w+bD");
  if (!file) DeleteFileA(name);
  return file;
}

int Os_Redirect_Output(std::FILE* file) {
  std::fflush(stdout);
  const int saved = _dup(1);
  if (saved < 0) return -1;
  if (_dup2(_fileno(file), 1) < 0) {
    _close(saved);
    return -1;
  }
  return saved;
}

void Os_Restore_Output(int handle) {
  std::fflush(stdout);
  _dup2(handle, 1);
  _close(handle);
}

// This C library draws another sequence than the Linux one, and the keys must be the same.
int Os_Rand() {
  static constinit Linux_Rand generator;
  return generator();
}

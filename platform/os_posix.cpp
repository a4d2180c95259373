/*
 * Serves input straight from descriptor 0, so polling and reading see the same pending bytes, and
 * derives both clocks from one microsecond conversion.
 */
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/descriptor_redirect.h"
#include "platform/os.h"

std::size_t Os_Read_Input(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(0, buffer, capacity);
    if (got > 0) return std::size_t(got);
    // A signal that interrupts the read must not pass for the end of input, which returns 0 below.
    if (got < 0 && errno == EINTR) continue;
    return 0;
  }
}

bool Os_Input_Waiting() {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(0, &set);
  timeval timeout{0, 0};
  // End of input also counts as readable, so true does not promise bytes.
  return select(1, &set, nullptr, nullptr, &timeout) > 0 && FD_ISSET(0, &set);
}

namespace {

std::int64_t Microseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  // Truncates: 2 s and 1999 ns give 2000001.
  return std::int64_t(t.tv_sec) * 1000000 + std::int64_t(t.tv_nsec) / 1000;
}

}  // namespace

std::int64_t Os_Process_Microseconds() { return Microseconds(CLOCK_PROCESS_CPUTIME_ID); }
std::int64_t Os_Wall_Microseconds() { return Microseconds(CLOCK_MONOTONIC); }

void Os_Binary_Output() {}

std::FILE* Os_Temporary_File() { return std::tmpfile(); }

int Os_Redirect_Output(std::FILE* file) { return Redirect_Descriptor_Output(file); }
void Os_Restore_Output(int handle) { Restore_Descriptor_Output(handle); }

// The library's own generator is the reference the other systems copy.
int Os_Rand() { return std::rand(); }

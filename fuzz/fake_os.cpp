// The operating-system layer over Fake_Input; the clocks are not needed by the line reader.
#include "fuzz/fake_os.h"

#include <cstring>

#include "platform/os.h"

Fake_Input fake_input;

// Like read(2): waits (the writer writes) while the pipe is empty and open; a read into no
// room returns 0 like the end of input.
std::size_t Os_Read_Input(char* buffer, std::size_t capacity) {
  Fake_Input& in = fake_input;
  if (in.read == in.delivered) in.Write_More();
  std::size_t n = in.delivered - in.read;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, in.data + in.read, n);
  in.read += n;
  return n;
}

// Like select(2): data in the pipe, or a closed pipe, is ready.
bool Os_Input_Waiting() { return fake_input.read < fake_input.delivered || fake_input.delivered == fake_input.size; }

std::int64_t Os_Process_Microseconds() { return 0; }
std::int64_t Os_Wall_Microseconds() { return 0; }

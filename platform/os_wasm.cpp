// The web's operating system: a Worker (browser) or a worker thread (Node) hosts the engine.
// A search never returns to the event loop, so input cannot come as messages: the host writes
// it into a ring in a SharedArrayBuffer that a read waits on with Atomics.wait. Where shared
// memory is refused (a page without cross-origin isolation) the fallback build, instrumented
// by Asyncify, takes input from a queue of messages and lets the event loop run at each poll.
// The JavaScript side of both is in web/engine/worker.js.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/linux_rand.h"
#include "platform/descriptor_redirect.h"
#include "platform/os.h"

namespace {

#if defined(TAVRIK_WEB_ASYNCIFY)
EM_ASYNC_JS(int, Web_Read, (char* buffer, int capacity), {
  var bytes = await Module['tavrikInput'].readAsync(capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_ASYNC_JS(int, Web_Waiting, (), { return await Module['tavrikInput'].waitingAsync(); });
#else
EM_JS(int, Web_Read, (char* buffer, int capacity), {
  var bytes = Module['tavrikInput'].read(capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(int, Web_Waiting, (), { return Module['tavrikInput'].waiting(); });
#endif

std::int64_t Now() { return std::int64_t(emscripten_get_now() * 1000.0); }

// A duplicate of an unlinked file fails in the in-memory file system, so the capture keeps a
// name; one capture is open at a time and each one starts the file anew.
const char capture_name[] = "/tmp/tavrik-capture";

Linux_Rand linux_rand;

}  // namespace

std::size_t Os_Read_Input(char* buffer, std::size_t capacity) {
  const int got = Web_Read(buffer, capacity > 0x40000000 ? 0x40000000 : int(capacity));
  return got > 0 ? std::size_t(got) : 0;
}

bool Os_Input_Waiting() { return Web_Waiting() != 0; }

// A browser has no processor time: both clocks are the monotonic wall clock.
std::int64_t Os_Process_Microseconds() { return Now(); }
std::int64_t Os_Wall_Microseconds() { return Now(); }

void Os_Binary_Output() {}

std::FILE* Os_Temporary_File() { return std::fopen(capture_name, "w+b"); }

int Os_Redirect_Output(std::FILE* file) { return Redirect_Descriptor_Output(file); }
void Os_Restore_Output(int handle) { Restore_Descriptor_Output(handle); }

int Os_Rand() { return linux_rand(); }

// The host calls main itself and ends the program with this when main returns: once the
// Asyncify build's main has waited, no caller of main is left to exit with its status.
extern "C" EMSCRIPTEN_KEEPALIVE void Web_Exit(int status) { std::exit(status); }

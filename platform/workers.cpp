#include "platform/workers.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

void Os_Workers_Resize(int) {}
int Os_Workers() { return 0; }
void Os_Workers_Run(void (*)(int)) {}
void Os_Workers_Wait() {}
long long Os_Thread_Microseconds() { return 0; }

#elif defined(_WIN32)

#include <windows.h>

namespace {

// Never destroyed: the program may exit while workers wait.
struct Pool {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;
  CONDITION_VARIABLE done = CONDITION_VARIABLE_INIT;
  HANDLE threads[max_workers] = {};
  int index[max_workers] = {};
  int count = 0;
  void (*job)(int) = nullptr;
  unsigned generation = 0;
  unsigned start_generation = 0;
  int running = 0;
  bool quit = false;
};
Pool pool;

DWORD WINAPI Worker(LPVOID arg) {
  const int index = *static_cast<int*>(arg);
  AcquireSRWLockExclusive(&pool.lock);
  unsigned seen = pool.start_generation;
  for (;;) {
    while (!pool.quit && pool.generation == seen) SleepConditionVariableSRW(&pool.wake, &pool.lock, INFINITE, 0);
    if (pool.quit) break;
    seen = pool.generation;
    void (*job)(int) = pool.job;
    ReleaseSRWLockExclusive(&pool.lock);
    job(index);
    AcquireSRWLockExclusive(&pool.lock);
    if (--pool.running == 0) WakeAllConditionVariable(&pool.done);
  }
  ReleaseSRWLockExclusive(&pool.lock);
  return 0;
}

}  // namespace

void Os_Workers_Wait() {
  AcquireSRWLockExclusive(&pool.lock);
  while (pool.running > 0) SleepConditionVariableSRW(&pool.done, &pool.lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&pool.lock);
}

void Os_Workers_Resize(int count) {
  if (count > max_workers) count = max_workers;
  Os_Workers_Wait();
  AcquireSRWLockExclusive(&pool.lock);
  pool.quit = true;
  ReleaseSRWLockExclusive(&pool.lock);
  WakeAllConditionVariable(&pool.wake);
  for (int i = 0; i < pool.count; ++i) {
    WaitForSingleObject(pool.threads[i], INFINITE);
    CloseHandle(pool.threads[i]);
  }
  AcquireSRWLockExclusive(&pool.lock);
  pool.quit = false;
  pool.start_generation = pool.generation;
  pool.count = 0;
  for (int i = 0; i < count; ++i) {
    pool.index[i] = i + 1;
    HANDLE h = CreateThread(nullptr, 0, Worker, &pool.index[i], 0, nullptr);
    if (!h) break;  // fewer workers: the search runs with those it has
    pool.threads[pool.count++] = h;
  }
  ReleaseSRWLockExclusive(&pool.lock);
}

int Os_Workers() { return pool.count; }

long long Os_Thread_Microseconds() {
  FILETIME creation, exit, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& t) { return (long long)t.dwHighDateTime << 32 | t.dwLowDateTime; };
  return (ticks(kernel) + ticks(user)) / 10;
}

void Os_Workers_Run(void (*job)(int)) {
  AcquireSRWLockExclusive(&pool.lock);
  pool.job = job;
  pool.running = pool.count;
  ++pool.generation;
  ReleaseSRWLockExclusive(&pool.lock);
  WakeAllConditionVariable(&pool.wake);
}

#else

#include <time.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>

#include "platform/os.h"

// A thread of the threaded web build runs on a Worker that must have loaded before the
// engine's thread blocks (on its input or in a search), because a Worker made later starts
// only once that thread returns to the event loop, which it never does: the host makes the
// pool when the engine starts (Module.tavrikPool, emscripten's PTHREAD_POOL_SIZE), and no more
// workers are asked for than it holds. A joined thread gives its Worker back to the pool.
EM_JS(int, Web_Thread_Pool, (), { return Module['tavrikPool'] | 0; });
#endif

namespace {

struct Pool {
  std::mutex lock;
  std::condition_variable wake, done;
  std::thread threads[max_workers];
  int count = 0;
  void (*job)(int) = nullptr;
  unsigned generation = 0;
  int running = 0;
  bool quit = false;
};
// Never destroyed: the program may exit while workers wait, and a joinable thread must not be.
Pool& The_Pool() {
  static Pool* pool = new Pool;
  return *pool;
}

void Worker(int index, unsigned seen) {
  Pool& pool = The_Pool();
  std::unique_lock<std::mutex> held(pool.lock);
  for (;;) {
    pool.wake.wait(held, [&] { return pool.quit || pool.generation != seen; });
    if (pool.quit) return;
    seen = pool.generation;
    void (*job)(int) = pool.job;
    held.unlock();
    job(index);
    held.lock();
    if (--pool.running == 0) pool.done.notify_all();
  }
}

}  // namespace

void Os_Workers_Wait() {
  Pool& pool = The_Pool();
  std::unique_lock<std::mutex> held(pool.lock);
  pool.done.wait(held, [&] { return pool.running == 0; });
}

void Os_Workers_Resize(int count) {
  if (count > max_workers) count = max_workers;
#if defined(__EMSCRIPTEN_PTHREADS__)
  if (count > Web_Thread_Pool()) count = Web_Thread_Pool();
#endif
  Pool& pool = The_Pool();
  Os_Workers_Wait();
  {
    std::lock_guard<std::mutex> held(pool.lock);
    pool.quit = true;
  }
  pool.wake.notify_all();
  for (int i = 0; i < pool.count; ++i) pool.threads[i].join();
  std::lock_guard<std::mutex> held(pool.lock);
  pool.quit = false;
  pool.count = 0;
  for (int i = 0; i < count; ++i) pool.threads[pool.count++] = std::thread(Worker, i + 1, pool.generation);
}

int Os_Workers() { return The_Pool().count; }

long long Os_Thread_Microseconds() {
#if defined(__EMSCRIPTEN__)
  return Os_Wall_Microseconds();  // a browser has no processor time
#else
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
#endif
}

void Os_Workers_Run(void (*job)(int)) {
  Pool& pool = The_Pool();
  {
    std::lock_guard<std::mutex> held(pool.lock);
    pool.job = job;
    pool.running = pool.count;
    ++pool.generation;
  }
  pool.wake.notify_all();
}

#endif

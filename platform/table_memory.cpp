// Memory of the transposition table. A probe lands anywhere in the table, so at the sizes GUIs
// set (16 MB and more) nearly every probe also misses the processor's cache of page addresses;
// on Linux the table is put on 2 MB pages where the system grants them, which a table of 64 MB
// needs only 32 of. Elsewhere it is ordinary zero-filled memory.
#include "platform/os.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>

namespace {
constexpr std::size_t large_page = std::size_t(2) << 20;
}

// The mapping starts zero-filled and is aligned to a large page by cutting off the slack.
void* Os_Table_Allocate(std::size_t bytes) {
  if (bytes < large_page) return std::calloc(bytes, 1);
  const std::size_t mapped = bytes + large_page;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const std::uintptr_t at = std::uintptr_t(start), aligned = (at + large_page - 1) & ~(large_page - 1);
  if (aligned > at) munmap(start, aligned - at);
  if (const std::size_t tail = at + mapped - (aligned + bytes)) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* table = reinterpret_cast<void*>(aligned);
  madvise(table, bytes, MADV_HUGEPAGE);  // a hint: without large pages the table works the same
  return table;
}

void Os_Table_Release(void* table, std::size_t bytes) {
  if (!table) return;
  if (bytes < large_page) std::free(table);
  else munmap(table, bytes);
}

#else

void* Os_Table_Allocate(std::size_t bytes) { return std::calloc(bytes, 1); }
void Os_Table_Release(void* table, std::size_t) { std::free(table); }

#endif

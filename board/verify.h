// Shortcuts that must agree with a full computation are compared with it at every use in the
// checking build (cmake -DTAVRIK_CHECKS=ON); in every other build the check is not compiled.
#pragma once

#ifdef TAVRIK_CHECKS
#include <cstdio>
#include <cstdlib>

inline constexpr bool checking_build = true;

[[noreturn]] inline void Verify_Failed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}
#define TAVRIK_VERIFY(condition) ((condition) ? void(0) : Verify_Failed(#condition, __FILE__, __LINE__))
#else
inline constexpr bool checking_build = false;
#define TAVRIK_VERIFY(condition) ((void)0)
#endif

// Standard output into a file and back by duplicating descriptors: the POSIX way, which the
// web's in-memory file system follows too.
#pragma once
#include <unistd.h>

#include <cstdio>

inline int Redirect_Descriptor_Output(std::FILE* file) {
  std::fflush(stdout);
  const int saved = dup(1);
  if (saved < 0) return -1;
  if (dup2(fileno(file), 1) < 0) {
    close(saved);
    return -1;
  }
  return saved;
}

inline void Restore_Descriptor_Output(int handle) {
  std::fflush(stdout);
  dup2(handle, 1);
  close(handle);
}

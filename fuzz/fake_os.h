// Standard input for the line reader harness: the input's bytes, delivered by a writer that
// writes a chunk at a time and then closes the pipe.
#pragma once
#include <cstddef>
#include <cstdint>

struct Fake_Input {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t delivered = 0;  // bytes written into the pipe so far
  std::size_t read = 0;       // bytes the engine has read
  std::size_t chunk = 1;      // bytes the writer adds at a time
  void Write_More() { delivered = delivered + chunk < size ? delivered + chunk : size; }
};

extern Fake_Input fake_input;

// The line reader over a pipe that delivers the input in chunks, with polls between the reads
// as the search makes them. Whatever the chunks and the polls, the lines must be the input's
// lines, a line that does not fit must be reported as too long and dropped whole, and the end
// of input must come after the last line only.
//
// Input: three control bytes (chunk size, line capacity, polls before each read: a nibble each
// for even and odd reads), then the stream.
#include "fuzz/fake_os.h"
#include "fuzz/harness.h"
#include "platform/line_reader.h"

namespace {

char buffer[65534];
constexpr std::size_t capacities[] = {65534, 1, 2, 3, 8, 17, 64, 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t chunk = std::size_t(1) << (data[0] % 18);
  const std::size_t capacity = capacities[data[1] % 8];
  const unsigned polls = data[2];
  Line_Reader_Reset();
  fake_input = Fake_Input{data + 3, size - 3, 0, 0, chunk};
  const std::uint8_t* stream = data + 3;
  const std::size_t length = size - 3;

  std::size_t at = 0;
  for (unsigned step = 0;; ++step) {
    // The polls of a search: the writer goes on writing between them.
    for (unsigned k = (polls >> (4 * (step % 2))) & 15; k > 0; --k) {
      Input_Pending();
      fake_input.Write_More();
    }
    // What the reader must give: the next line of the stream, or the end.
    const void* feed = at < length ? std::memchr(stream + at, '\n', length - at) : nullptr;
    const std::size_t end = feed ? std::size_t(static_cast<const std::uint8_t*>(feed) - stream) : length;
    const std::size_t line = at < length ? end - at : 0;
    std::memset(buffer, 1, line < capacity ? line + 1 : capacity);  // a missing terminator shows
    const Read_Status status = Read_Line(buffer, capacity);
    if (at >= length) {
      HARNESS_REQUIRE(status == Read_Status::end, "a line after the end of input");
      HARNESS_REQUIRE(Input_Pending(), "the end of input is not pending");
      HARNESS_REQUIRE(Read_Line(buffer, capacity) == Read_Status::end, "the end of input is not lasting");
      return 0;
    }
    if (line >= capacity) {
      HARNESS_REQUIRE(status == Read_Status::too_long, "a long line not reported as too long");
      HARNESS_REQUIRE(buffer[0] == 0, "a too long line left text in the buffer");
    } else {
      HARNESS_REQUIRE(status == Read_Status::line, "a line reported as too long or as the end");
      HARNESS_REQUIRE(std::memcmp(buffer, stream + at, line) == 0 && buffer[line] == 0, "the line differs");
    }
    at = end + 1;
  }
}

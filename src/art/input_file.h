// Reading an art file a user names: a regular file, read whole, of bounded size. Anything else
// (a directory, a FIFO with no writer, a device such as /dev/zero) is refused before a byte is
// read, so a hostile path can neither block nor exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

// The largest art file read. The tallest image (255 rows of 80 cells, each cell with its own
// colour sequence) with a full COMNT block stays far below this.
inline constexpr std::size_t MAX_INPUT_FILE_BYTES = std::size_t{4} << 20;

// What went wrong, as one line that names the file: "PATH: not a regular file",
// "PATH: too large", "PATH: cannot open: No such file or directory", ...
class InputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of the regular file at `path` (symbolic links followed). Throws
// InputFileError when it cannot be opened or read, is not a regular file, or holds more than
// `max_bytes` bytes.
std::vector<std::uint8_t> read_input_file(const std::string& path,
                                          std::size_t max_bytes = MAX_INPUT_FILE_BYTES);

// The first and the last bytes of a file, for telling what it is without reading it whole.
struct FileEnds {
  std::vector<std::uint8_t> head;  // up to `head_bytes` from the start
  std::vector<std::uint8_t> tail;  // up to `tail_bytes` up to the end (overlapping a short head)
  std::uint64_t size = 0;
};

// The same checks as read_input_file (a regular file, opened without waiting), then two reads of
// at most the sizes given, whatever the file's size.
FileEnds read_input_file_ends(const std::string& path, std::size_t head_bytes,
                              std::size_t tail_bytes);

}  // namespace art

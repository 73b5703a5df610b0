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

}  // namespace art

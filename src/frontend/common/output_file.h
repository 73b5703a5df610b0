// The one way every tool writes a file the user names: an output is whole or absent. A regular
// file, or a missing one, is replaced whole through a temporary file beside it: an unnamed one
// (O_TMPFILE) linked into place where the file system has them, else a short hidden name that is
// renamed over it. The temporary file is removed on every failure and on the ending signals, and
// an unnamed one leaves nothing even after SIGKILL. The old file's mode is kept. A symbolic link
// is written through and stays a link; a link to nowhere is refused, since creating what it names
// could write anywhere. A device or a pipe (/dev/stdout, /dev/null) is written in place. A
// directory is refused.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// Why an output could not be written: what was being done ("cannot create", "cannot write") and
// the error number.
struct OutputError {
  const char* action = "cannot write";
  int code = 0;
  // "cannot write: No space left on device"
  std::string text() const;
  // "No space left on device"
  std::string reason() const;
};

// How the temporary file is made; tests pick the named one to see it cleaned up.
enum class TemporaryKind { unnamed_where_possible, named };

class OutputFile {
 public:
  // Opens `path` for writing as the rules above say. nullopt and `error` on failure.
  static std::optional<OutputFile> open(const std::string& path, OutputError& error,
                                        TemporaryKind kind = TemporaryKind::unnamed_where_possible);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Without commit(), the temporary file goes and an existing output stays as it was.
  ~OutputFile();

  int fd() const { return fd_; }
  // Where the data goes, for a library that opens files by name itself (FFmpeg's file protocol):
  // /proc/self/fd/N, or the temporary file's name where /proc is missing.
  std::string data_path() const;
  // False for a device or pipe written in place.
  bool replaces() const { return replaces_; }

  // Writes all of `data`; false and `error` on a failed write.
  bool write(const void* data, std::size_t size, OutputError& error);
  // Closes the file and puts it in place; false and `error` when the last data could not be
  // written or the file could not be put in place (then nothing is left behind).
  bool commit(OutputError& error);

 private:
  OutputFile() = default;
  void discard();

  int fd_ = -1;
  bool replaces_ = false;
  bool unnamed_ = false;
  int slot_ = -1;       // the cleanup slot of a named temporary file
  std::string target_;  // the file the output becomes (a link's target, resolved)
  std::string temp_;    // the named temporary file, if any
  std::string folder_;  // where the target lives
};

// Writes `size` bytes to `path` through an OutputFile.
bool write_output(const std::string& path, const void* data, std::size_t size, OutputError& error);

// An output that is the same file as one of the inputs (same device and inode, through links
// and hard links): writing it would destroy what is read. Only regular files are compared; a
// terminal or a pipe may well be both. An existing file inside an input folder is one of its
// inputs too.
struct SameFile {
  std::string output, input;
  bool in_folder = false;  // `input` is the folder that holds `output`
};
std::optional<SameFile> output_is_an_input(const std::vector<std::string>& outputs,
                                           const std::vector<std::string>& inputs);

}  // namespace frontend

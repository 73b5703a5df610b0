#include "art/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace art {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw InputFileError(path + ": " + what);
}

[[noreturn]] void fail_errno(const std::string& path, const char* what, int error) {
  fail(path, std::string(what) + ": " + std::strerror(error));
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> read_input_file(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK: opening a FIFO that has no writer returns at once instead of waiting for one;
  // the type check below then refuses it.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) fail_errno(path, "cannot open", errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail_errno(path, "cannot read", errno);
  if (!S_ISREG(st.st_mode)) fail(path, "not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) fail(path, "too large");

  // The size can change while the file is read: read one byte past the limit to notice.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > max_bytes) fail(path, "too large");
      bytes.resize(std::min(max_bytes + 1, used * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(path, "cannot read", errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > max_bytes) fail(path, "too large");
  bytes.resize(used);
  return bytes;
}

FileEnds read_input_file_ends(const std::string& path, std::size_t head_bytes,
                              std::size_t tail_bytes) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) fail_errno(path, "cannot open", errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail_errno(path, "cannot read", errno);
  if (!S_ISREG(st.st_mode)) fail(path, "not a regular file");
  FileEnds out;
  out.size = static_cast<std::uint64_t>(st.st_size);
  // Reads up to `n` bytes at `offset`; fewer where the file has since become shorter.
  const auto read_at = [&](std::uint64_t offset, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::size_t used = 0;
    while (used < n) {
      const ssize_t got =
          ::pread(fd.get(), bytes.data() + used, n - used, static_cast<off_t>(offset + used));
      if (got < 0) {
        if (errno == EINTR) continue;
        fail_errno(path, "cannot read", errno);
      }
      if (got == 0) break;
      used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
  };
  out.head = read_at(0, static_cast<std::size_t>(std::min<std::uint64_t>(head_bytes, out.size)));
  const std::uint64_t tail = std::min<std::uint64_t>(tail_bytes, out.size);
  out.tail = read_at(out.size - tail, static_cast<std::size_t>(tail));
  return out;
}

}  // namespace art

#include "common/output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

namespace frontend {
namespace {

// The temporary file's name: short, so that it fits beside any name the folder can hold, and
// saying whose it is should one ever be left (a SIGKILL where the file system has no O_TMPFILE).
constexpr char TEMP_PREFIX[] = ".quillmoor-";
constexpr std::size_t TEMP_RANDOM = 6;
constexpr int TEMP_TRIES = 100;

// Named temporary files that exist now, for the signal handler to remove. A slot is taken before
// the file is made, so no moment passes in which a file exists that the handler does not know.
constexpr int SLOTS = 8;
enum SlotState : int { FREE, TAKEN, LIVE };  // TAKEN: its name is being written
struct Slot {
  std::atomic<int> state{FREE};
  char path[PATH_MAX] = {};
};
std::array<Slot, SLOTS> slots;
static_assert(std::atomic<int>::is_always_lock_free);

// The signals that end a process by default and can be caught.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

extern "C" void remove_temporaries_and_end(int sig) {
  for (Slot& s : slots) {
    if (s.state.load() == LIVE) ::unlink(s.path);
  }
  // The default action, so that the process ends with the status of the signal (130 for SIGINT).
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Only where nobody else answers the signal: a front end with handlers of its own keeps them.
void install_cleanup_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int sig : ENDING_SIGNALS) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = remove_temporaries_and_end;
      sigemptyset(&action.sa_mask);
      for (const int other : ENDING_SIGNALS) sigaddset(&action.sa_mask, other);
      ::sigaction(sig, &action, nullptr);
    }
  });
}

int take_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < SLOTS; ++i) {
    Slot& s = slots[std::size_t(i)];
    int expected = FREE;
    if (!s.state.compare_exchange_strong(expected, TAKEN)) continue;
    // Filled first, then published: the handler never reads a name being written.
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    s.state.store(LIVE);
    return i;
  }
  return -1;
}

void free_slot(int slot) {
  if (slot >= 0) slots[std::size_t(slot)].state.store(FREE);
}

std::string random_suffix() {
  static constexpr char LETTERS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[TEMP_RANDOM];
  if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  std::string s;
  for (unsigned char b : bytes) s += LETTERS[b % (sizeof LETTERS - 1)];
  return s;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool fail(OutputError& error, const char* action, int code) {
  error.action = action;
  error.code = code;
  return false;
}

std::string proc_path(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

std::string OutputError::reason() const {
  return std::strerror(code);
}

std::string OutputError::text() const {
  return std::string(action) + ": " + reason();
}

OutputFile::OutputFile(OutputFile&& other) noexcept {
  *this = std::move(other);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  discard();
  fd_ = std::exchange(other.fd_, -1);
  replaces_ = other.replaces_;
  unnamed_ = other.unnamed_;
  slot_ = std::exchange(other.slot_, -1);
  target_ = std::move(other.target_);
  temp_ = std::exchange(other.temp_, {});
  folder_ = std::move(other.folder_);
  return *this;
}

OutputFile::~OutputFile() {
  discard();
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  free_slot(slot_);
  slot_ = -1;
}

std::optional<OutputFile> OutputFile::open(const std::string& path, OutputError& error,
                                           TemporaryKind kind) {
  if (path.empty()) {
    fail(error, "cannot create", ENOENT);
    return std::nullopt;
  }
  if (path.back() == '/') {
    fail(error, "cannot write", EISDIR);
    return std::nullopt;
  }
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    fail(error, "cannot write", errno);
    return std::nullopt;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    fail(error, "cannot write", EISDIR);
    return std::nullopt;
  }

  OutputFile out;
  out.target_ = path;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe takes the data as it comes; there is nothing to replace.
    out.fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out.fd_ < 0) {
      fail(error, "cannot open", errno);
      return std::nullopt;
    }
    return out;
  }

  // The temporary file and the rename act on where a link points, never on the link.
  out.replaces_ = true;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (!exists) {
      fail(error, "cannot write", ENOENT);
      return std::nullopt;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
      fail(error, "cannot write", errno);
      return std::nullopt;
    }
    out.target_ = resolved;
    std::free(resolved);
  }
  out.folder_ = folder_of(out.target_);
  // A file the user may not write is not replaced behind its back, though the folder allows it.
  if (exists && ::access(out.target_.c_str(), W_OK) != 0) {
    fail(error, "cannot write", errno);
    return std::nullopt;
  }
  const mode_t mode = exists ? (st.st_mode & 07777) : new_file_mode();

  // Unnamed where the file system has it: then no failure, signal or kill leaves a file. Linking
  // it into place later goes through /proc/self/fd, so that must be there too.
  if (kind == TemporaryKind::unnamed_where_possible && ::access("/proc/self/fd", X_OK) == 0) {
    out.fd_ = ::open(out.folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    out.unnamed_ = out.fd_ >= 0;
  }
  if (!out.unnamed_) {
    install_cleanup_once();
    std::string pattern = out.folder_ + "/" + TEMP_PREFIX + "XXXXXX";
    out.slot_ = take_slot(pattern);
    if (out.slot_ < 0) {
      fail(error, "cannot create", pattern.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE);
      return std::nullopt;
    }
    // Made in the slot itself, so the handler knows the name the moment the file exists.
    char* name = slots[std::size_t(out.slot_)].path;
    out.fd_ = ::mkostemp(name, O_CLOEXEC);
    if (out.fd_ < 0) {
      fail(error, "cannot create", errno);
      out.discard();
      return std::nullopt;
    }
    out.temp_ = name;
  }
  // The old file's owner (where we may) and mode; a new file gets what the umask leaves.
  if (exists) (void)!::fchown(out.fd_, st.st_uid, st.st_gid);
  if (::fchmod(out.fd_, mode) != 0) {
    fail(error, "cannot write", errno);
    return std::nullopt;
  }
  return out;
}

std::string OutputFile::data_path() const {
  if (::access("/proc/self/fd", X_OK) == 0) return proc_path(fd_);
  return temp_.empty() ? target_ : temp_;
}

bool OutputFile::write(const void* data, std::size_t size, OutputError& error) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(error, "cannot write", errno);
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::commit(OutputError& error) {
  if (fd_ < 0) return fail(error, "cannot write", EBADF);
  if (!replaces_) {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || fail(error, "cannot write", errno);
  }
  if (unnamed_) {
    // Straight into place when there is nothing there; else under a temporary name first, which
    // the rename then puts over the old file in one step.
    const std::string from = proc_path(fd_);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      discard();
      return true;
    }
    if (errno != EEXIST) {
      const int code = errno;
      discard();
      return fail(error, "cannot write", code);
    }
    install_cleanup_once();
    for (int tries = 0; temp_.empty(); ++tries) {
      const std::string name = folder_ + "/" + TEMP_PREFIX + random_suffix();
      slot_ = take_slot(name);
      if (slot_ < 0) {
        discard();
        return fail(error, "cannot create", name.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE);
      }
      if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_ = name;
        break;
      }
      const int code = errno;
      free_slot(slot_);
      slot_ = -1;
      if (code != EEXIST || tries == TEMP_TRIES) {
        discard();
        return fail(error, "cannot create", code);
      }
    }
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int code = errno;
    discard();
    return fail(error, "cannot write", code);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int code = errno;
    discard();
    return fail(error, "cannot write", code);
  }
  temp_.clear();
  discard();
  return true;
}

bool write_output(const std::string& path, const void* data, std::size_t size, OutputError& error) {
  std::optional<OutputFile> out = OutputFile::open(path, error);
  return out && out->write(data, size, error) && out->commit(error);
}

namespace {

// Whether the file at `path` lies somewhere below `folder`, both with links resolved.
bool lies_under(const std::string& path, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) return false;
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return false;
  const auto [root_end, file_at] =
      std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return root_end == root.end() && file_at != file.end();
}

}  // namespace

std::optional<SameFile> output_is_an_input(const std::vector<std::string>& outputs,
                                           const std::vector<std::string>& inputs) {
  for (const std::string& output : outputs) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) continue;
    for (const std::string& input : inputs) {
      struct stat in {};
      if (::stat(input.c_str(), &in) != 0) continue;
      if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) return SameFile{output, input};
      // A folder's files (and its packs) are all inputs: any of them may be listed and read.
      if (S_ISDIR(in.st_mode) && lies_under(output, input)) return SameFile{output, input, true};
    }
  }
  return std::nullopt;
}

}  // namespace frontend

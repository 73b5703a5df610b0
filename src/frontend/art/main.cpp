// quillmoor-art: checks ANSI art sources and converts them to the forms the build and the scene
// use.
//
//   quillmoor-art check [--pack] FILE.ans   exit 0, or 1 with "file:line: what is wrong"
//   quillmoor-art bin FILE.ans OUT.bin      the raw 160-bytes-a-row picture
//   quillmoor-art cpp FILE.ans OUT.cpp      a pack image as C++ data (pack rules checked)
//   quillmoor-art png FILE OUT.png [--aspect]   the whole image as the VGA draws it
//
// FILE must be a regular file of at most a few MB. OUT is replaced whole when it is a regular
// file or missing (through a temporary file beside it), written in place when it is a device or
// a pipe, refused when it is a directory or the input itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "art/input_file.h"
#include "art/open_file.h"
#include "art/printable.h"
#include "pack/cpp_writer.h"
#include "pack/pack.h"
#include "render/png.h"
#include "render/whole_image.h"

namespace {

constexpr int EXIT_PROBLEM = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: quillmoor-art check [--pack] FILE.ans | bin FILE.ans OUT.bin | cpp FILE.ans OUT.cpp "
    "| png FILE OUT.png [--aspect] (a device or pipe as OUT is written in place)";

constexpr const char* HELP =
    "usage: quillmoor-art check [--pack] FILE.ans\n"
    "       quillmoor-art bin FILE.ans OUT.bin\n"
    "       quillmoor-art cpp FILE.ans OUT.cpp\n"
    "       quillmoor-art png FILE OUT.png [--aspect]\n"
    "       quillmoor-art --help | --version\n"
    "Checks ANSI art (.ans, with or without SAUCE) and converts it.\n"
    "  check         exit 0 if the file converts, else 1 with file:line: what is wrong\n"
    "  check --pack  also the rules of the pack's image of that file name\n"
    "  bin           the picture as raw cells, 160 bytes a row\n"
    "  cpp           a pack image as C++ data, its rules checked\n"
    "  png           every row of any file the viewer opens (.ans, .bin, .asc, .txt) as the\n"
    "                VGA draws it; --aspect in the 4:3 shape of the screen\n"
    "Bad arguments: exit 2.\n";

// Bad arguments: one line on stderr, exit status 2.
struct Usage {
  std::string message;
};

class Failure {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The file being converted, as the output check needs it: the same file must never be both.
struct Input {
  std::vector<std::uint8_t> bytes;
  dev_t device = 0;
  ino_t inode = 0;
};

// The device and inode of a file, and no bytes.
Input identity_of(const std::string& path) {
  Input in;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    in.device = st.st_dev;
    in.inode = st.st_ino;
  }
  return in;
}

Input read_input(const std::string& path) {
  Input in;
  try {
    in.bytes = art::read_input_file(path);
  } catch (const art::InputFileError& e) {
    throw Failure(e.what());
  }
  const Input id = identity_of(path);
  in.device = id.device;
  in.inode = id.inode;
  return in;
}

[[noreturn]] void fail_errno(const std::string& path, const char* what, int error) {
  throw Failure(path + ": " + what + ": " + std::strerror(error));
}

// Writes all of `data` to `fd`; false with errno set on a failed write.
bool write_all(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A temporary file beside the output; removed again unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : path_(target + ".XXXXXX") {
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) fail_errno(target, "cannot create", errno);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  // Closes the file; false with errno set when the last data could not be written.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  bool rename_to(const std::string& target) {
    renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return renamed_;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes the output to a file descriptor as it is made; false with errno set on a failed write.
using Producer = std::function<bool(int fd)>;

// A regular file (or a missing one) is replaced whole: the data goes to a temporary file beside
// it that is renamed over it, so a failed run never leaves a half-written output that a later
// build would take for finished. A symbolic link stays a link: what it points to is written.
// Anything else that takes data (a terminal, a pipe, /dev/null) is written in place.
void write_file(const std::string& path, const Input& input, const Producer& produce) {
  if (path.empty()) fail_errno(path, "cannot create", ENOENT);
  if (path.back() == '/') fail_errno(path, "cannot write", EISDIR);
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fail_errno(path, "cannot write", errno);
  if (exists && st.st_dev == input.device && st.st_ino == input.inode) {
    throw Failure(path + ": is the input file");
  }
  if (exists && S_ISDIR(st.st_mode)) fail_errno(path, "cannot write", EISDIR);

  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail_errno(path, "cannot open", errno);
    const bool written = produce(fd);
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) fail_errno(path, "cannot write", write_error);
    if (!closed) fail_errno(path, "cannot write", errno);
    return;
  }

  // The temporary file and the rename act on where a link points, never on the link.
  std::string target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // A link to nowhere: creating what it names could write anywhere.
    if (!exists) fail_errno(path, "cannot write", ENOENT);
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) fail_errno(path, "cannot write", errno);
    target = resolved;
    std::free(resolved);
  }
  TempFile temp(target);
  if (::fchmod(temp.fd(), exists ? (st.st_mode & 07777) : new_file_mode()) != 0) {
    fail_errno(path, "cannot write", errno);
  }
  if (!produce(temp.fd())) fail_errno(path, "cannot write", errno);
  if (!temp.close()) fail_errno(path, "cannot write", errno);
  if (!temp.rename_to(target)) fail_errno(path, "cannot write", errno);
}

void write_file(const std::string& path, const Input& input, const void* data, std::size_t size) {
  write_file(path, input, [&](int fd) { return write_all(fd, data, size); });
}

std::string located(const std::string& file, int line, const std::string& what) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// Converts, printing the error in the file:line form; nullopt when the file is bad.
std::optional<art::Conversion> convert_file(const std::string& path, const Input& input) {
  try {
    return art::convert(input.bytes);
  } catch (const art::FormatError& e) {
    std::cerr << art::printable(located(path, e.line(), e.what())) << '\n';
    return std::nullopt;
  }
}

bool pack_rules_hold(const std::string& path, const art::pack::PackImage& which,
                     const art::Conversion& conv) {
  std::vector<art::pack::Problem> problems =
      art::pack::check_sauce(which, conv.sauce, conv.sauce_line);
  for (art::pack::Problem& p : art::pack::check_cells(which, conv.image)) {
    problems.push_back(std::move(p));
  }
  for (const art::pack::Problem& p : problems) {
    std::cerr << art::printable(located(path, p.line, p.message)) << '\n';
  }
  return problems.empty();
}

const art::pack::PackImage& pack_image(const std::string& path) {
  const art::pack::PackImage* which = art::pack::find(path);
  if (!which) {
    throw Usage{path +
                ": not an image of the pack (menu.ans, editorial.ans, ..., "
                "ascii-4-ember.ans)"};
  }
  return *which;
}

// png FILE OUT [--aspect]: every row of the image in one picture, indexed when it can be.
int write_whole_png(const std::vector<std::string>& args) {
  render::WholeImageOptions options;
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--aspect") {
      options.aspect = true;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) throw Usage{USAGE};
  // Read as the viewer opens a user's file: .ans leniently, .bin and text by their kind, to the
  // viewer's size limit. Of the input itself only its identity is kept, so OUT cannot be it.
  const Input input = identity_of(paths[0]);
  std::optional<art::OpenedFile> opened;
  try {
    opened = art::open_file(paths[0]);
  } catch (const art::OpenError& e) {
    std::fprintf(stderr, "%s\n", art::printable(e.what()).c_str());
    return EXIT_PROBLEM;
  }
  // Drawn, scaled and encoded a row at a time as the file takes it: the picture is never whole.
  const std::unique_ptr<render::RowSource> rows =
      render::whole_image_rows(opened->image, opened->ice, options);
  write_file(paths[1], input, [&](int fd) {
    int write_error = 0;
    const render::PngSink to_fd = [&](const std::uint8_t* data, std::size_t size) {
      if (write_all(fd, data, size)) return true;
      write_error = errno;
      return false;
    };
    std::string error;
    if (render::encode_png(*rows, to_fd, error)) return true;
    if (write_error == 0) throw Failure(paths[1] + ": " + error);
    errno = write_error;
    return false;
  });
  return 0;
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    std::cout << (args[0] == "--help" ? HELP : "quillmoor-art " QUILLMOOR_VERSION "\n")
              << std::flush;
    return std::cout ? 0 : EXIT_PROBLEM;
  }
  if (args.size() >= 2 && args[0] == "check") {
    const bool pack = args[1] == "--pack";
    if (args.size() != (pack ? 3u : 2u)) throw Usage{USAGE};
    const std::string& path = args.back();
    const art::pack::PackImage* which = pack ? &pack_image(path) : nullptr;
    const auto conv = convert_file(path, read_input(path));
    if (!conv) return EXIT_PROBLEM;
    if (which && !pack_rules_hold(path, *which, *conv)) return EXIT_PROBLEM;
    return 0;
  }
  if (args.size() == 3 && args[0] == "bin") {
    const Input input = read_input(args[1]);
    const auto conv = convert_file(args[1], input);
    if (!conv) return EXIT_PROBLEM;
    const std::vector<std::uint8_t> bin = conv->image.to_bin();
    write_file(args[2], input, bin.data(), bin.size());
    return 0;
  }
  if (args.size() == 3 && args[0] == "cpp") {
    const art::pack::PackImage& which = pack_image(args[1]);
    const Input input = read_input(args[1]);
    const auto conv = convert_file(args[1], input);
    if (!conv || !pack_rules_hold(args[1], which, *conv)) return EXIT_PROBLEM;
    const std::string name = std::filesystem::path(args[1]).filename().string();
    const std::string text = art::image_to_cpp(conv->image, which.symbol, name);
    write_file(args[2], input, text.data(), text.size());
    return 0;
  }
  if (args.size() >= 3 && args[0] == "png") return write_whole_png(args);
  throw Usage{USAGE};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Usage& u) {
    std::cerr << "quillmoor-art: " << art::printable(u.message) << '\n';
    return EXIT_USAGE;
  } catch (const Failure& f) {
    std::cerr << "quillmoor-art: " << art::printable(f.message()) << '\n';
    return EXIT_PROBLEM;
  } catch (const std::exception& e) {
    std::cerr << "quillmoor-art: " << art::printable(e.what()) << '\n';
    return EXIT_PROBLEM;
  }
}

// quillmoor-art: checks ANSI art sources and converts them to the forms the build and the scene
// use.
//
//   quillmoor-art check [--pack] FILE.ans   exit 0, or 1 with "file:line: what is wrong"
//   quillmoor-art bin FILE.ans OUT.bin      the raw 160-bytes-a-row picture
//   quillmoor-art cpp FILE.ans OUT.cpp      a pack image as C++ data (pack rules checked)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "art/cpp_writer.h"
#include "art/pack.h"

namespace {

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: quillmoor-art check [--pack] FILE.ans | bin FILE.ans OUT.bin | cpp FILE.ans OUT.cpp";

constexpr const char* kHelp =
    "usage: quillmoor-art check [--pack] FILE.ans\n"
    "       quillmoor-art bin FILE.ans OUT.bin\n"
    "       quillmoor-art cpp FILE.ans OUT.cpp\n"
    "       quillmoor-art --help | --version\n"
    "Checks ANSI art (.ans, with or without SAUCE) and converts it.\n"
    "  check         exit 0 if the file converts, else 1 with file:line: what is wrong\n"
    "  check --pack  also the rules of the pack's image of that file name\n"
    "  bin           the picture as raw cells, 160 bytes a row\n"
    "  cpp           a pack image as C++ data, its rules checked\n"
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

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(path + ": cannot open");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure(path + ": cannot read");
  return bytes;
}

// Writes beside the target and renames, so a failed run never leaves a half-written output
// that a later build would take for finished.
void write_file(const std::string& path, const void* data, std::size_t size) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure(path + ": cannot create");
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) throw Failure(path + ": cannot write");
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) throw Failure(path + ": cannot write: " + ec.message());
}

std::string located(const std::string& file, int line, const std::string& what) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// Converts, printing the error in the file:line form; nullopt when the file is bad.
std::optional<art::Conversion> convert_file(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_file(path);
  try {
    return art::convert(bytes);
  } catch (const art::FormatError& e) {
    std::cerr << located(path, e.line(), e.what()) << '\n';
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
    std::cerr << located(path, p.line, p.message) << '\n';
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

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    std::cout << (args[0] == "--help" ? kHelp : "quillmoor-art " QUILLMOOR_VERSION "\n")
              << std::flush;
    return std::cout ? 0 : kExitProblem;
  }
  if (args.size() >= 2 && args[0] == "check") {
    const bool pack = args[1] == "--pack";
    if (args.size() != (pack ? 3u : 2u)) throw Usage{kUsage};
    const std::string& path = args.back();
    const art::pack::PackImage* which = pack ? &pack_image(path) : nullptr;
    const auto conv = convert_file(path);
    if (!conv) return kExitProblem;
    if (which && !pack_rules_hold(path, *which, *conv)) return kExitProblem;
    return 0;
  }
  if (args.size() == 3 && args[0] == "bin") {
    const auto conv = convert_file(args[1]);
    if (!conv) return kExitProblem;
    const std::vector<std::uint8_t> bin = conv->image.to_bin();
    write_file(args[2], bin.data(), bin.size());
    return 0;
  }
  if (args.size() == 3 && args[0] == "cpp") {
    const art::pack::PackImage& which = pack_image(args[1]);
    const auto conv = convert_file(args[1]);
    if (!conv || !pack_rules_hold(args[1], which, *conv)) return kExitProblem;
    const std::string name = std::filesystem::path(args[1]).filename().string();
    const std::string text = art::image_to_cpp(conv->image, which.symbol, name);
    write_file(args[2], text.data(), text.size());
    return 0;
  }
  throw Usage{kUsage};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Usage& u) {
    std::cerr << "quillmoor-art: " << u.message << '\n';
    return kExitUsage;
  } catch (const Failure& f) {
    std::cerr << "quillmoor-art: " << f.message() << '\n';
    return kExitProblem;
  } catch (const std::exception& e) {
    std::cerr << "quillmoor-art: " << e.what() << '\n';
    return kExitProblem;
  }
}

// quillmoor-art: checks ANSI art sources and converts them to the forms the build and the scene
// use.
//
//   quillmoor-art check [--pack] FILE.ans   exit 0, or 1 with "file:line: what is wrong"
//   quillmoor-art bin FILE.ans OUT.bin      the raw 160-bytes-a-row picture
//   quillmoor-art cpp FILE.ans OUT.cpp      a pack image as C++ data (pack rules checked)
//   quillmoor-art png FILE OUT.png [--aspect]   the whole image as the VGA draws it
//   quillmoor-art png --thumbnail SIZE FILE OUT.png   its top as a file manager's thumbnail
//
// check, bin and cpp read FILE as the build reads the pack's sources (strictly, at most 255 rows
// and 4 MiB); png reads it as the viewer opens a user's file (by its kind, leniently, 4,096 rows
// and 32 MiB). OUT is written through the front ends' one output writer (common/output_file.h);
// the input itself as OUT is refused before anything is read.
#include <algorithm>
#include <cstdio>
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
#include "common/options.h"
#include "common/output_file.h"
#include "pack/cpp_writer.h"
#include "pack/pack.h"
#include "render/png.h"
#include "render/scale.h"
#include "render/whole_image.h"

namespace {

constexpr int EXIT_PROBLEM = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: quillmoor-art check [--pack] FILE.ans | bin FILE.ans OUT.bin | cpp FILE.ans OUT.cpp "
    "| png FILE OUT.png [--aspect | --thumbnail SIZE] (a device or pipe as OUT is written in "
    "place)";

constexpr const char* HELP =
    "usage: quillmoor-art check [--pack] FILE.ans\n"
    "       quillmoor-art bin FILE.ans OUT.bin\n"
    "       quillmoor-art cpp FILE.ans OUT.cpp\n"
    "       quillmoor-art png FILE OUT.png [--aspect | --thumbnail SIZE]\n"
    "       quillmoor-art --help | --version\n"
    "Checks ANSI art (.ans, with or without SAUCE) and converts it.\n"
    "  check         exit 0 if the file converts, else 1 with file:line: what is wrong\n"
    "  check --pack  also the rules of the pack's image of that file name\n"
    "  bin           the picture as raw cells, 160 bytes a row\n"
    "  cpp           a pack image as C++ data, its rules checked\n"
    "  png           every row and column of any file the viewer opens (.ans, .bin, .asc,\n"
    "                .txt, .xb, .adf, .idf, .tnd, .pcb) as the VGA draws it, at its own\n"
    "                width and dot width, in its own font and palette; --aspect in the 4:3\n"
    "                shape of the screen; --thumbnail SIZE: the top of it (a screen and a\n"
    "                third at most) in the 4:3 shape, at most SIZE pixels wide and high\n"
    "                (16-1024), for file managers\n"
    "check, bin and cpp read FILE.ans as the build reads the pack: strictly (what renderers\n"
    "read in different ways is an error), at most 255 rows and 4 MiB. png reads FILE as the\n"
    "viewer opens it: by its kind, leniently, up to 4,096 rows and 32 MiB.\n"
    "OUT is replaced whole, or written in place when it is a device or a pipe; OUT as the\n"
    "input file itself is refused.\n"
    "Bad arguments, and OUT as the input: exit 2.\n";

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

std::vector<std::uint8_t> read_input(const std::string& path,
                                     std::size_t max_bytes = art::MAX_INPUT_FILE_BYTES) {
  try {
    return art::read_input_file(path, max_bytes);
  } catch (const art::InputFileError& e) {
    throw Failure(e.what());
  }
}

// Refused before anything is read or written: an output that is the input under any name.
void refuse_output_over_input(const std::string& input, const std::string& output) {
  if (frontend::output_is_an_input({output}, {input})) throw Usage{output + ": is the input file"};
}

void write_file(const std::string& path, const void* data, std::size_t size) {
  frontend::OutputError error;
  if (!frontend::write_output(path, data, size, error)) throw Failure(path + ": " + error.text());
}

std::string located(const std::string& file, int line, const std::string& what) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// Converts, printing the error in the file:line form; nullopt when the file is bad.
std::optional<art::Conversion> convert_file(const std::string& path,
                                            const std::vector<std::uint8_t>& bytes) {
  try {
    return art::convert(bytes);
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

// A thumbnail shows the top of a picture: about a screen and a third of its scan lines, as many
// as make it square on a 4:3 screen.
constexpr int THUMBNAIL_LINES = 528;
// A screenful of 80 cells and 400 scan lines fills a 4:3 screen: a scan line is 0.15 times as
// tall as it is wide for each dot of a cell (1.35 for 9-dot cells, 1.2 for 8-dot).
constexpr double LINE_SHAPE_PER_DOT = 3.0 / 400.0 / (4.0 / 80.0);

// png FILE OUT [--aspect | --thumbnail SIZE]: every row and column of the image in one picture,
// or its top made small; indexed when it can be.
int write_whole_png(const std::string& input, const std::string& output, bool aspect,
                    int thumbnail) {
  refuse_output_over_input(input, output);
  // Read as the viewer opens a user's file: .ans leniently, the other kinds by their formats, at
  // the picture's own width, to the viewer's size limit. What the file holds is reported as
  // file:line (file:offset for binary formats), as check does.
  const std::vector<std::uint8_t> bytes = read_input(input, art::MAX_OPEN_FILE_BYTES);
  std::optional<art::OpenedFile> opened;
  try {
    art::OpenOptions open_options;
    open_options.wide = true;
    opened = art::open_bytes(input, bytes, open_options);
  } catch (const art::OpenError& e) {
    std::fprintf(stderr, "%s\n", art::printable(e.what()).c_str());
    return EXIT_PROBLEM;
  }
  // Drawn, scaled and encoded a row at a time as the file takes it: the picture is never whole.
  std::unique_ptr<render::RowSource> rows = render::whole_image_rows(*opened, {.aspect = aspect});
  render::Picture small;
  if (thumbnail > 0) {
    const int lines = std::min(rows->height(), THUMBNAIL_LINES);
    // The shown height over the shown width.
    const double tall = lines * LINE_SHAPE_PER_DOT * opened->dots / rows->width();
    const int w = tall > 1 ? int(thumbnail / tall + 0.5) : thumbnail;
    const int h = tall > 1 ? thumbnail : int(thumbnail * tall + 0.5);
    small = render::shrink(*rows, lines, std::max(w, 1), std::max(h, 1));
    rows = std::make_unique<render::PictureRows>(small);
  }
  frontend::OutputError error;
  std::optional<frontend::OutputFile> out = frontend::OutputFile::open(output, error);
  if (!out) throw Failure(output + ": " + error.text());
  bool write_failed = false;
  const render::PngSink to_file = [&](const std::uint8_t* data, std::size_t size) {
    if (out->write(data, size, error)) return true;
    write_failed = true;
    return false;
  };
  std::string encode_error;
  if (!render::encode_png(*rows, to_file, encode_error)) {
    throw Failure(output + ": " + (write_failed ? error.text() : encode_error));
  }
  if (!out->commit(error)) throw Failure(output + ": " + error.text());
  return 0;
}

// The command and its words: `args` are the operands, --pack and --aspect the flags, and
// --thumbnail's size (0: none).
int run(const std::vector<std::string>& args, bool pack, bool aspect, unsigned thumbnail) {
  const std::string command = args.empty() ? "" : args[0];
  if ((aspect || thumbnail) && command != "png") throw Usage{USAGE};
  if (aspect && thumbnail) throw Usage{USAGE};
  if (thumbnail && (thumbnail < 16 || thumbnail > 1024)) {
    throw Usage{"--thumbnail " + std::to_string(thumbnail) + ": not 16-1024"};
  }
  if (pack && command != "check") throw Usage{USAGE};
  if (command == "check" && args.size() == 2) {
    const std::string& path = args[1];
    const art::pack::PackImage* which = pack ? &pack_image(path) : nullptr;
    const auto conv = convert_file(path, read_input(path));
    if (!conv) return EXIT_PROBLEM;
    if (which && !pack_rules_hold(path, *which, *conv)) return EXIT_PROBLEM;
    return 0;
  }
  if (command == "bin" && args.size() == 3) {
    refuse_output_over_input(args[1], args[2]);
    const auto conv = convert_file(args[1], read_input(args[1]));
    if (!conv) return EXIT_PROBLEM;
    const std::vector<std::uint8_t> bin = conv->image.to_bin();
    write_file(args[2], bin.data(), bin.size());
    return 0;
  }
  if (command == "cpp" && args.size() == 3) {
    const art::pack::PackImage& which = pack_image(args[1]);
    refuse_output_over_input(args[1], args[2]);
    const auto conv = convert_file(args[1], read_input(args[1]));
    if (!conv || !pack_rules_hold(args[1], which, *conv)) return EXIT_PROBLEM;
    const std::string name = std::filesystem::path(args[1]).filename().string();
    const std::string text = art::image_to_cpp(conv->image, which.symbol, name);
    write_file(args[2], text.data(), text.size());
    return 0;
  }
  if (command == "png" && args.size() == 3) {
    return write_whole_png(args[1], args[2], aspect, int(thumbnail));
  }
  throw Usage{USAGE};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  bool pack = false, aspect = false;
  unsigned thumbnail = 0;
  frontend::OptionTable options("quillmoor-art", HELP, frontend::OptionTable::Unknown::refuse);
  options.flag("--pack", pack)
      .flag("--aspect", aspect)
      .number("--thumbnail", thumbnail, 1024u)
      .operands(args)
      .usage(USAGE);
  if (const auto status = options.parse(argc, argv)) return *status;
  try {
    return run(args, pack, aspect, thumbnail);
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

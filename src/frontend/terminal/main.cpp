// quillmoor-term: the viewer in the terminal it is started from.
#include <cstdio>
#include <string_view>

#include "common/opened_files.h"
#include "terminal/app.h"

namespace {

// Standard output is buffered: a failed write shows only at the flush.
int print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

constexpr char HELP[] =
    "usage: quillmoor-term [--help] [--version] [FILE...]\n"
    "The quillmoor 1997 art release viewer, in the terminal it is started from (80x25 or more).\n"
    "With FILEs (.ans, .bin, .asc, .txt, .xb, .adf, .idf, .tnd, .pcb) it shows them in a file\n"
    "list instead of the menu, each in its own palette, font and dot width; a picture wider\n"
    "than the screen pans with Right and Left (Tab: half a screen).\n"
    "Keys: cursor keys, Tab, Home, End, PgUp and PgDn move through the menu and scroll a page;\n"
    "Enter opens an item; Enter or Esc closes it; Esc on the menu ends the viewer.\n"
    "TERM names the terminal (terminfo); COLORTERM=truecolor or 24bit gives 24-bit colour\n"
    "on a terminal of 256 colours.\n"
    "Other options are ignored.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the terminal is opened, so they work without one.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return print(HELP);
    if (arg == "--version") return print("quillmoor-term " QUILLMOOR_VERSION "\n");
  }
  // Files named on the command line are opened before the terminal is touched.
  const auto paths = frontend::file_arguments(argc, argv);
  frontend::FileOptions file_options;  // how the FILEs are read
  std::unique_ptr<frontend::OpenedFiles> files;
  if (!paths.empty() &&
      !(files = frontend::open_for_program(paths, "quillmoor-term", file_options))) {
    return 2;
  }
  return terminal::run(argc, argv);
}

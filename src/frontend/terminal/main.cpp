// quillmoor-term: the viewer in the terminal it is started from.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "common/options.h"
#include "terminal/app.h"

namespace {

constexpr char HELP[] =
    "usage: quillmoor-term [--help] [--version] [--columns N] [FILE|FOLDER|PACK...]\n"
    "The quillmoor 1997 art release viewer, in the terminal it is started from (80x25 or more).\n"
    "With files (.ans, .bin, .asc, .txt, .xb, .adf, .idf, .tnd, .pcb), folders or packs (.zip,\n"
    ".lha, .7z, .rar) it shows them in a file list instead of the menu: Enter opens a picture\n"
    "(in its own palette, font and dot width) or goes into a folder, Left goes back up, Tab\n"
    "shows a file's whole SAUCE record. A picture wider than the screen pans with Right and\n"
    "Left (Tab: half a screen).\n"
    "Keys: cursor keys, Tab, Home, End, PgUp and PgDn move through the menu and scroll a page;\n"
    "Enter opens an item; Enter or Esc closes it; Esc on the menu ends the viewer.\n"
    "TERM names the terminal (terminfo); COLORTERM=truecolor or 24bit gives 24-bit colour\n"
    "on a terminal of 256 colours.\n"
    "  --columns N  read files that give no width of their own N columns wide (1-255)\n"
    "Other options are ignored.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the terminal is opened, so --help and --version work without one.
  frontend::FileOptions file_options;  // how the FILEs are read
  std::vector<std::string> paths;
  frontend::OptionTable table("quillmoor-term", HELP, frontend::OptionTable::Unknown::ignore);
  table.columns(file_options.columns).operands(paths);
  if (const auto status = table.parse(argc, argv)) return *status;
  // Files named on the command line are opened before the terminal is touched.
  std::string refusal;
  const auto files =
      frontend::open_files({paths.begin(), paths.end()}, "quillmoor-term", refusal, file_options);
  if (!files) return std::fprintf(stderr, "%s\n", refusal.c_str()), 2;
  files->install();  // none: the menu
  return terminal::run(argc, argv);
}

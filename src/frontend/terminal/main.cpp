// quillmoor-term: the viewer in the terminal it is started from.
#include <cstdio>
#include <string_view>

#include "terminal/app.h"

namespace {

// Standard output is buffered: a failed write shows only at the flush.
int print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

constexpr char HELP[] =
    "usage: quillmoor-term [--help] [--version]\n"
    "The quillmoor 1997 art release viewer, in the terminal it is started from (80x25 or more).\n"
    "Keys: cursor keys, Tab, Home, End, PgUp and PgDn move through the menu and scroll a page;\n"
    "Enter opens an item; Enter or Esc closes it; Esc on the menu ends the viewer.\n"
    "TERM names the terminal (terminfo); COLORTERM=truecolor or 24bit gives 24-bit colour\n"
    "on a terminal of 256 colours.\n"
    "Other arguments are ignored.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the terminal is opened, so they work without one.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return print(HELP);
    if (arg == "--version") return print("quillmoor-term " QUILLMOOR_VERSION "\n");
  }
  return terminal::run(argc, argv);
}

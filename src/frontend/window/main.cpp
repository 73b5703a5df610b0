// quillmoor: the viewer in a window. The program runs on an emulated PC in real time; this
// front end shows its screen and gives it the keyboard. Without a display it hands over to the
// terminal front end when standard input is a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/printable.h"
#include "common/opened_files.h"
#include "common/options.h"
#include "common/output_file.h"
#include "window/live_window.h"
#include "window/picture_window.h"

#include "terminal/app.h"

namespace {

constexpr char HELP[] =
    "usage: quillmoor [--help] [--version] [--columns N] [FILE|FOLDER|PACK...]\n"
    "The quillmoor 1997 art release viewer, in a window.\n"
    "With files (.ans, .bin, .asc, .txt, .xb, .adf, .idf, .tnd, .pcb), folders or packs (.zip,\n"
    ".lha, .7z, .rar) it shows them in a file list instead of the menu: Enter opens a picture\n"
    "(in its own palette, font and dot width) or goes into a folder, Left goes back up, Tab\n"
    "shows a file's whole SAUCE record. A picture wider than the screen pans with Right and\n"
    "Left (Tab: half a screen).\n"
    "Keys: cursor keys, Tab, Home, End, PgUp and PgDn move through the menu and scroll a page;\n"
    "Enter opens an item; Enter or Esc closes it; Esc on the menu ends the viewer.\n"
    "F11 or Alt+Enter switches full screen.\n"
    "Without a display, on a terminal, the viewer runs in the terminal instead.\n"
    "Other options are ignored.\n"
    "  --frame-log FILE  write the timing of every frame shown to FILE at the end\n"
    "  --columns N       read files that give no width of their own N columns wide (1-255)\n"
    "Closing the window (or SIGINT, SIGTERM, SIGHUP, SIGQUIT) takes it away at once and ends\n"
    "the program as Esc does, as soon as it reads the keys again; a second one ends it at once.\n";

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
  window::Options options;             // notes the time first
  frontend::FileOptions file_options;  // how the FILEs are read
  std::vector<std::string> paths;
  frontend::OptionTable table("quillmoor", HELP, frontend::OptionTable::Unknown::ignore);
  table.value("--frame-log", options.frame_log).columns(file_options.columns).operands(paths);
  if (const auto status = table.parse(argc, argv)) return *status;

  // Files named on the command line are opened before a window or terminal is touched, and the
  // frame log may be none of them.
  if (const auto same = options.frame_log.empty()
                            ? std::nullopt
                            : frontend::output_is_an_input({options.frame_log}, paths)) {
    std::fprintf(stderr, "quillmoor: cannot write %s: it is %s\n",
                 art::printable(options.frame_log).c_str(),
                 same->in_folder ? "a file of the input folder" : "the input file");
    return 2;
  }
  std::string refusal;
  const auto files =
      frontend::open_files({paths.begin(), paths.end()}, "quillmoor", refusal, file_options);
  if (!files) return std::fprintf(stderr, "%s\n", refusal.c_str()), 2;
  files->install();  // none: the menu

  std::string why;
  if (named("DISPLAY") || named("WAYLAND_DISPLAY")) {
    std::optional<window::SdlVideo> video;
    std::optional<window::PictureWindow> screen;
    try {
      video.emplace();
      options.note("SDL_Init");
      screen.emplace(*video);
      options.note("window");
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
    if (screen) return window::run_live(*screen, options);
  } else {
    why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }

  if (isatty(STDIN_FILENO)) {
    return terminal::run(argc, argv);
  }
  std::fprintf(stderr, "quillmoor: %s\n", why.c_str());
  return 1;
}

// libFuzzer target for the whole way from a user's files to the screen: bytes become files of
// any kind (.ans, .bin, text, the formats with fonts and palettes of their own, other names),
// opened as the front ends open them, shown in the file list and in the page or wide viewer with
// their looks loaded by the real program on the virtual clock, driven by a key script made of the
// rest of the input. Every file is either refused with its one-line message or shown; the program
// either ends through its own sign-off or runs to the frame limit; and the screen it leaves is
// drawn through the rasterizer. Nothing else may happen.
//
// The input: a byte for the number of files (1 to 4); for each file a byte for its kind (its
// name's extension), three for its size (little-endian, cut to what is left) and its bytes; then
// key steps of two bytes each (the key and what is done with it, the frames to wait after).
//
// fuzz/make_open_view_seeds.py writes a corpus of this form from the test fixtures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "art/open_file.h"
#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

constexpr const char* EXTENSIONS[] = {".ans", ".bin", ".txt", ".asc", ".nfo", ".diz", ".ANS",
                                      "",     ".xb",  ".adf", ".idf", ".tnd", ".pcb"};
constexpr const char* KEYS[] = {"esc",  "enter", "up",   "down",  "pgup", "pgdn",
                                "home", "end",   "left", "right", "tab",  "grey-end"};
constexpr const char* ACTIONS[] = {"tap", "press", "release", "tap"};
constexpr int MAX_FILES = 4;
// Past the script: long enough for a page closed by the script's last key to reach the list,
// and for the Esc taps after it to end the program from a still page or the list.
constexpr std::uint64_t FRAMES_AFTER_SCRIPT = 600;
// What the script can reach; a PgDn, Home or End move on a tall file can run longer and is then
// stopped at the limit.
constexpr std::uint64_t MAX_SCRIPT_FRAMES = 4000;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return size_ - at_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::vector<std::uint8_t> bytes(std::size_t n) {
    n = std::min(n, left());
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::FILE* null_output() {
  static std::FILE* out = std::fopen("/dev/null", "w");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const int count = 1 + in.byte() % MAX_FILES;
  std::vector<frontend::FileSource> files;
  for (int i = 0; i < count; ++i) {
    const char* extension = EXTENSIONS[in.byte() % std::size(EXTENSIONS)];
    std::size_t length = in.byte();
    length |= std::size_t(in.byte()) << 8;
    length |= std::size_t(in.byte()) << 16;
    files.emplace_back("file" + std::to_string(i) + extension, in.bytes(length));
  }

  std::string script;
  std::uint64_t frames = 0;
  while (in.left() >= 2 && frames < MAX_SCRIPT_FRAMES) {
    const std::uint8_t what = in.byte(), wait = in.byte();
    if (!script.empty()) script += ", ";
    script += ACTIONS[what / std::size(KEYS) % std::size(ACTIONS)];
    script += ' ';
    script += KEYS[what % std::size(KEYS)];
    script += ", wait " + std::to_string(wait);
    frames += 1u + wait;
  }
  script += std::string(script.empty() ? "" : ", ") +
            "release up, release down, release home, release end, release pgup, release pgdn, "
            "release enter, release esc, wait 300, tap esc, wait 20, tap esc, wait 20, tap esc";

  std::optional<frontend::OpenedFiles> opened;
  try {
    opened.emplace(files);
  } catch (const art::OpenError& e) {
    // A refusal is one line that names the file.
    const std::string message = e.what();
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();
    return 0;
  }

  frontend::SessionOptions options;
  std::string bad;
  if (!frontend::parse_key_script(script, options.keys, bad)) std::abort();
  options.files = &*opened;
  options.max_frames = frames + FRAMES_AFTER_SCRIPT;
  options.program_stdout = null_output();
  const frontend::SessionResult result = frontend::run_session(options);
  if (!result.stopped && result.status != 0) std::abort();
  if (result.end_frame > options.max_frames) std::abort();

  static const render::Rasterizer rasterizer(render::console_font());
  const render::Picture picture = rasterizer.draw(result.final_picture);
  // 720 wide, or 640 when the run was stopped on a page of 8-dot text.
  if (picture.width != pc::picture_width(result.final_picture) ||
      picture.height != render::VGA_HEIGHT) {
    std::abort();
  }
  return 0;
}

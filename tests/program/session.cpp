#include "session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "menu/menu.h"

namespace testing_support {
namespace {

// The program's sign-off goes here rather than into the test's output.
struct NullFile {
  std::FILE* f = std::fopen("/dev/null", "w");
  ~NullFile() {
    if (f) std::fclose(f);
  }
};

}  // namespace

std::vector<TraceLine> Run::lines(std::string_view name) const {
  std::vector<TraceLine> out;
  for (const TraceLine& l : trace)
    if (l.name == name) out.push_back(l);
  return out;
}

std::vector<Run::Colour> Run::colour2_writes() const {
  std::vector<Colour> out;
  for (const TraceLine& l : trace) {
    int index = 0, r = 0, g = 0, b = 0;
    if (l.name == "dac" && std::sscanf(l.values.c_str(), "%d %d %d %d", &index, &r, &g, &b) == 4 &&
        index == 2)
      out.push_back({l.frame, r, g, b});
  }
  return out;
}

Run run_program(std::string_view script, std::uint64_t keep_frames, std::uint64_t max_frames) {
  static NullFile null_out;
  Run run;
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(script, options.keys, bad)) << "bad word " << bad;
  for (std::uint64_t f = 0; f < keep_frames; ++f) options.picture_frames.push_back(f);
  options.max_frames = max_frames;
  frontend::TraceRecorder recorder;
  options.trace = &recorder;
  options.program_stdout = null_out.f ? null_out.f : stdout;
  run.result = frontend::run_session(options);
  run.trace = recorder.events();
  return run;
}

ShownCell cell_at(const pc::Snapshot& picture, int col, int row) {
  const std::size_t i = std::size_t(row * pc::TEXT_COLUMNS + col) * 2;
  return {picture.cells[i], picture.cells[i + 1]};
}

int bar_entry(const pc::Snapshot& picture) {
  // Raw bytes: this runs after every frame of the soak test.
  const std::uint8_t* bytes = picture.cells.data();
  int painted = 0;
  for (int i = 1; i < pc::TEXT_ROWS * pc::TEXT_COLUMNS * 2; i += 2)
    painted += bytes[i] == quillmoor::ATTR_SELECTED;
  for (int i = 0; i < quillmoor::PAGE_COUNT; ++i) {
    const quillmoor::PageEntry& e = quillmoor::page_table[i];
    if (painted != e.width) continue;
    const std::uint8_t* bar = bytes + (e.row * pc::TEXT_COLUMNS + e.col) * 2;
    bool whole = true;
    for (int c = 0; c < e.width; ++c) whole = whole && bar[2 * c + 1] == quillmoor::ATTR_SELECTED;
    if (whole) return i;
  }
  return -1;
}

bool shows_menu(const pc::Snapshot& picture) {
  auto in_a_bar = [](int col, int row) {
    for (const quillmoor::PageEntry& e : quillmoor::page_table)
      if (row == e.row && col >= e.col && col < e.col + e.width) return true;
    return false;
  };
  // Below the label rows the screen is the image, byte for byte.
  constexpr int LABEL_ROWS = 3;
  if (!shows_rows(picture, quillmoor::menu_image + LABEL_ROWS * quillmoor::IMAGE_COLUMNS, 0,
                  pc::TEXT_ROWS - LABEL_ROWS, LABEL_ROWS))
    return false;
  for (int row = 0; row < LABEL_ROWS; ++row) {
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col) {
      const quillmoor::Cell& want = quillmoor::menu_image[row * quillmoor::IMAGE_COLUMNS + col];
      const ShownCell got = cell_at(picture, col, row);
      if (got.ch != want.ch) return false;
      if (got.attr == want.attr) continue;
      if (!in_a_bar(col, row)) return false;
      if (got.attr != quillmoor::ATTR_NORMAL && got.attr != quillmoor::ATTR_SELECTED) return false;
    }
  }
  return true;
}

bool shows_rows(const pc::Snapshot& picture, const quillmoor::Cell* image, int first, int count,
                int screen_row) {
  // An image row has the layout of a display row, so rows compare as bytes.
  return std::memcmp(picture.cells.data() + screen_row * quillmoor::ROW_BYTES,
                     image + first * quillmoor::IMAGE_COLUMNS,
                     std::size_t(count) * quillmoor::ROW_BYTES) == 0;
}

bool blank_rows(const pc::Snapshot& picture, int from, std::uint8_t attr) {
  for (int row = from; row < pc::TEXT_ROWS; ++row)
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col) {
      const ShownCell got = cell_at(picture, col, row);
      if (got.ch != 0x20 || got.attr != attr) return false;
    }
  return true;
}

}  // namespace testing_support

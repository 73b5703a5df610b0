// The pictures of chosen frames against golden files. Synthetic frames fix the font, the 9th
// column, colours, row scan, panning, blink and cursor; the program's own frames come from
// quillmoor-capture --png on the virtual clock. After a change to the content or the program,
// delete the affected files in tests/render/golden, run the tests once to write candidates,
// look at them, and run again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/content.h"
#include "golden.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"
#include "support/png_decode.h"
#include "support/snapshot.h"

namespace {

using pc::Snapshot;
using support::put;

const render::Rasterizer rasterizer(render::console_font());

// Mode 3 after a mode set: the default colours and blank cells.
Snapshot mode3() {
  Snapshot s;
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = 0x20;
    s.cells[i + 1] = 0x07;
  }
  const pc::Rgb6 defaults[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                 {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                 {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int c = 0; c < 16; ++c) s.colours[std::size_t(c)] = defaults[c];
  s.cursor_enabled = false;
  return s;
}

void text(Snapshot& s, int row, int col, const char* str, std::uint8_t attr) {
  for (int i = 0; str[i] && col + i < 80; ++i) put(s, row, col + i, std::uint8_t(str[i]), attr);
}

// Every character in every foreground colour on changing backgrounds, a box of line graphics
// whose 9th columns join, blinking text and the cursor.
Snapshot character_chart(std::uint64_t frame) {
  Snapshot s = mode3();
  s.frame = frame;
  text(s, 0, 1, "quillmoor: code page 437 in mode 3", 0x0F);
  for (int ch = 0; ch < 256; ++ch) {
    const int row = 2 + ch / 32, col = 2 + (ch % 32) * 2;
    put(s, row, col, std::uint8_t(ch), std::uint8_t(0x07 + (ch / 32 == 7 ? 8 : 0)));
  }
  for (int c = 0; c < 16; ++c) {
    for (int bg = 0; bg < 8; ++bg) put(s, 11 + bg, 2 + c * 3, 0xDB, std::uint8_t(bg << 4 | c));
    for (int bg = 0; bg < 8; ++bg) put(s, 11 + bg, 3 + c * 3, 'A', std::uint8_t(bg << 4 | c));
  }
  // A double box: the horizontal lines run on through the 9th columns without gaps.
  put(s, 20, 2, 0xC9, 0x1E);
  for (int c = 3; c < 30; ++c) put(s, 20, c, 0xCD, 0x1E);
  put(s, 20, 30, 0xBB, 0x1E);
  put(s, 21, 2, 0xBA, 0x1E);
  text(s, 21, 3, " \xB0\xB1\xB2\xDB shades, \xDC\xDF\xDD\xDE halves ", 0x1E);
  put(s, 21, 30, 0xBA, 0x1E);
  put(s, 22, 2, 0xC8, 0x1E);
  for (int c = 3; c < 30; ++c) put(s, 22, c, 0xCD, 0x1E);
  put(s, 22, 30, 0xBC, 0x1E);
  text(s, 21, 34, "blinking", 0x8C);
  text(s, 21, 44, "bright background", 0x8C);  // blinks too: blink is enabled
  s.cursor_enabled = true;
  s.cursor_start = 13;
  s.cursor_end = 14;
  s.cursor_address = 23 * 80 + 2;
  text(s, 23, 3, "<- the cursor", 0x07);
  return s;
}

// A page as the viewer leaves it after scrolling half a row: 25 rows of the page from row
// `top`, preset row scan 8, display row 25 as the mode set left it.
Snapshot page_at(const quillmoor::PageEntry& page, int top, int row_scan) {
  Snapshot s = mode3();
  const int rows = std::min(25, page.rows - top);
  std::memcpy(s.cells.data(), page.image + top * 80, std::size_t(rows) * 160);
  s.row_scan = std::uint8_t(row_scan);
  return s;
}

// The menu image with the bar on item 0 and colour 2 at a pulse level (rising: blue trails).
Snapshot menu_with_bar(std::uint8_t level) {
  Snapshot s = mode3();
  std::memcpy(s.cells.data(), quillmoor::menu_image, 25 * 160);
  const quillmoor::PageEntry& item = quillmoor::page_table[0];
  for (int i = 0; i < item.width; ++i) {
    s.cells[std::size_t(item.row * 80 + item.col + i) * 2 + 1] = 0x20;
  }
  s.colours[2] = {0, level, std::uint8_t(level ? level - 1 : 0)};
  return s;
}

TEST(GoldenSynthetic, CharacterChart) {
  EXPECT_TRUE(golden::matches(rasterizer.draw(character_chart(0)), "chart"));
  // Frame 24: blinking text off, the cursor off.
  EXPECT_TRUE(golden::matches(rasterizer.draw(character_chart(24)), "chart-blink-off"));
}

TEST(GoldenSynthetic, PanningAndRowScan) {
  Snapshot s = character_chart(0);
  s.pan = 3;  // four dots to the left
  EXPECT_TRUE(golden::matches(rasterizer.draw(s), "chart-pan3"));
  s = character_chart(0);
  s.row_scan = 8;
  text(s, 25, 0, "display row 25: only its top half shows, at the bottom", 0x4F);
  EXPECT_TRUE(golden::matches(rasterizer.draw(s), "chart-rowscan8"));
}

TEST(GoldenSynthetic, ScaledToFourThirds) {
  EXPECT_TRUE(golden::matches(render::sharp_scale(rasterizer.draw(character_chart(0)), 1440, 1080),
                              "chart-scale2"));
}

TEST(GoldenContent, StillPageAndScrolledPage) {
  // results (25 rows, shown still) and the tutorial half a row into its scroll.
  EXPECT_TRUE(
      golden::matches(rasterizer.draw(page_at(quillmoor::page_table[1], 0, 0)), "content-results"));
  EXPECT_TRUE(golden::matches(rasterizer.draw(page_at(quillmoor::page_table[2], 0, 8)),
                              "content-tutorial-rowscan8"));
}

TEST(GoldenContent, BarAtPulseLevels) {
  for (const int level : {0, 21, 42, 63}) {
    EXPECT_TRUE(golden::matches(rasterizer.draw(menu_with_bar(std::uint8_t(level))),
                                "content-bar-" + std::to_string(level)));
  }
}

// The program on the virtual clock, through quillmoor-capture --png.
struct ProgramCase {
  const char* name;
  const char* keys;
  int frame;
  int scale;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(GoldenProgram, FrameMatches) {
  const ProgramCase& c = GetParam();
  const std::string out = ::testing::TempDir() + "/" + c.name + ".png";
  const std::string command = std::string("'") + QUILLMOOR_CAPTURE + "' --keys '" + c.keys +
                              "' --max-frames 5000 --scale " + std::to_string(c.scale) + " --png " +
                              std::to_string(c.frame) + ":'" + out + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string error;
  const auto picture = support::read_png(out, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_TRUE(golden::matches(*picture, std::string("program-") + c.name));
}

// Every run ends with Esc on the menu, so the program leaves through its own shutdown.
INSTANTIATE_TEST_SUITE_P(
    Frames, GoldenProgram,
    ::testing::Values(
        // The menu, and its bar at several pulse levels (the pulse steps once a frame).
        ProgramCase{"menu", "wait 200, tap esc, wait 20, tap esc", 3, 1},
        ProgramCase{"menu-frame20", "wait 200, tap esc, wait 20, tap esc", 20, 1},
        ProgramCase{"menu-frame60", "wait 200, tap esc, wait 20, tap esc", 60, 1},
        ProgramCase{"menu-frame120", "wait 200, tap esc, wait 20, tap esc", 120, 1},
        ProgramCase{"menu-scale2", "wait 200, tap esc, wait 20, tap esc", 3, 2},
        // results, one to the right: a still page.
        ProgramCase{"still-page",
                    "wait 5, tap right, wait 20, tap enter, wait 60, tap esc, "
                    "wait 40, tap esc, wait 20, tap esc",
                    60, 1},
        // The tutorial, scrolled by one Down: half a row, row scan 8.
        ProgramCase{"scrolled-page",
                    "wait 5, tap right, wait 10, tap right, wait 20, tap enter, "
                    "wait 40, press down, wait 1, release down, wait 30, "
                    "tap esc, wait 40, tap esc, wait 20, tap esc",
                    70, 1}),
    [](const ::testing::TestParamInfo<ProgramCase>& program_case) {
      std::string name = program_case.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace

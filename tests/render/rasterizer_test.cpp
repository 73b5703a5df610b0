#include "render/rasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "pc/machine.h"
#include "pc/rom_font.h"
#include "pc/services.h"
#include "render/scale.h"
#include "support/snapshot.h"
#include "support/vga_ports.h"

namespace {

using pc::Snapshot;
using render::Picture;
using render::Rasterizer;
using support::blank;
using support::put;

// A tiny font whose glyphs make each dot checkable: glyph rows are the row number itself for
// 'R' (so the scan line drawn can be read off the dots), solid for 0xDB and 0xC3 (line graphics,
// 9th column repeats), solid for 0xB3 and 0xE0 just outside that range.
struct TestFont {
  std::uint8_t glyphs[256][16] = {};
  TestFont() {
    for (int r = 0; r < 16; ++r) {
      glyphs[std::uint8_t('R')][r] = std::uint8_t(r + 1);  // bits 0-4; never 0, so every row shows
      glyphs[0xDB][r] = 0xFF;
      glyphs[0xC3][r] = 0xFF;
      glyphs[0xDF][r] = 0x01;
      glyphs[0xBF][r] = 0xFF;
      glyphs[0xE0][r] = 0xFF;
    }
  }
};
const TestFont test_font;
const Rasterizer rasterizer(render::font_of(test_font.glyphs));

std::uint32_t colour(const Snapshot& s, int c) {
  return render::colour_of(s.colours[std::size_t(c)]);
}

// The 9 dots of cell (col) on screen line y, 1 where the pixel has colour `fg`.
unsigned dots_at(const Picture& p, int col, int y, std::uint32_t fg) {
  unsigned d = 0;
  for (int i = 0; i < 9; ++i) d = d << 1 | (p.at(col * 9 + i, y) == fg ? 1u : 0u);
  return d;
}

TEST(Rasterizer, WidensSixBitIntensities) {
  EXPECT_EQ(pc::widen6(0), 0);
  EXPECT_EQ(pc::widen6(21), 85);
  EXPECT_EQ(pc::widen6(42), 170);
  EXPECT_EQ(pc::widen6(63), 255);
  EXPECT_EQ(pc::widen6(1), 4);
  EXPECT_EQ(render::colour_of({63, 21, 0}), 0xFF5500u);
}

TEST(Rasterizer, ColoursComeFromTheSnapshotsPaletteByNumber) {
  Snapshot s = blank();
  put(s, 0, 0, 0xDB, 0x1E);  // full block, yellow on blue
  put(s, 0, 1, 0x20, 0x4F);  // blank, red background
  const Picture p = rasterizer.draw(s);
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 400);
  EXPECT_EQ(p.at(0, 0), colour(s, 14));
  EXPECT_EQ(p.at(7, 15), colour(s, 14));
  EXPECT_EQ(p.at(9, 0), colour(s, 4));
  EXPECT_EQ(p.at(719, 399), colour(s, 0));
  // Colour 2 changed in the DAC changes every cell drawn in it.
  s.colours[14] = {0, 42, 0};
  EXPECT_EQ(rasterizer.draw(s).at(3, 3), 0x00AA00u);
}

TEST(Rasterizer, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  struct Case {
    std::uint8_t ch;
    bool line_graphics;
    bool ninth_is_fg;
  };
  const Case cases[] = {{0xC3, true, true},  {0xDB, true, true},  {0xDF, true, true},
                        {0xBF, true, false}, {0xE0, true, false}, {0xC3, false, false},
                        {'R', true, false}};
  for (const Case& c : cases) {
    Snapshot s = blank();
    s.line_graphics = c.line_graphics;
    put(s, 1, 10, c.ch, 0x1F);
    const Picture p = rasterizer.draw(s);
    const int y = 16 + 0;  // row 1, scan line 0: every test glyph has its last dot set there
    EXPECT_EQ(p.at(10 * 9 + 7, y), colour(s, 15)) << std::hex << int(c.ch);
    EXPECT_EQ(p.at(10 * 9 + 8, y), c.ninth_is_fg ? colour(s, 15) : colour(s, 1))
        << std::hex << int(c.ch) << " line graphics " << c.line_graphics;
  }
}

TEST(Rasterizer, PresetRowScanStartsInsideRowZeroAndBringsInRow25) {
  Snapshot s = blank();
  for (int row = 0; row < 26; ++row) put(s, row, 0, 'R', 0x0F);
  const std::uint32_t fg = colour(s, 15);
  struct Case {
    unsigned row_scan;
    int y, row, scan;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {0, 399, 24, 15},
      {8, 0, 0, 8},
      {8, 7, 0, 15},
      {8, 8, 1, 0},
      {8, 391, 24, 15},
      {8, 392, 25, 0},
      {8, 399, 25, 7},
      {15, 0, 0, 15},
      {15, 399, 25, 14},
      // A preset past the cell height runs the counter on through the blank lines 16-31.
      {20, 11, 0, 31},
      {20, 12, 0, 0},
      {20, 28, 1, 0}};
  for (const Case& c : cases) {
    s.row_scan = std::uint8_t(c.row_scan);
    const Picture p = rasterizer.draw(s);
    // Glyph 'R' row n has dots n + 1 in its low bits, i.e. in dots 3-7 of the cell.
    const unsigned want = c.scan < 16 ? unsigned(c.scan + 1) << 1 : 0;
    EXPECT_EQ(dots_at(p, 0, c.y, fg), want) << "row scan " << c.row_scan << " y " << c.y;
    (void)c.row;
  }
  // At row scan 8 the bottom eight lines show the top half of row 25's cells.
  s.row_scan = 8;
  put(s, 25, 5, 0xDB, 0x0C);
  const Picture p = rasterizer.draw(s);
  EXPECT_EQ(p.at(5 * 9, 392), colour(s, 12));
  EXPECT_EQ(p.at(5 * 9, 399), colour(s, 12));
  EXPECT_EQ(p.at(5 * 9, 391), colour(s, 0));
}

TEST(Rasterizer, PelPanningShiftsLeftAsNineDotTextDoes) {
  Snapshot s = blank();
  put(s, 0, 0, 0xDB, 0x0E);   // dots 0-8 of row 0 in yellow
  put(s, 0, 79, 0xDB, 0x0A);  // the row's last cell in light green
  put(s, 1, 0, 0xDB, 0x0C);   // the next row's first cell: what panning brings in
  struct Case {
    std::uint8_t pan;
    int shift;
  };
  const Case cases[] = {{8, 0}, {0, 1}, {1, 2}, {7, 8}, {9, 0}, {15, 0}};
  for (const Case& c : cases) {
    s.pan = c.pan;
    const Picture p = rasterizer.draw(s);
    // Yellow covers 9 - shift dots at the left edge.
    int yellow = 0;
    while (yellow < 20 && p.at(yellow, 0) == colour(s, 14)) ++yellow;
    EXPECT_EQ(yellow, 9 - c.shift) << "pan " << int(c.pan);
    // The right edge: light green ends at 719 without shift, else the next cell shows.
    EXPECT_EQ(p.at(719 - c.shift, 0), colour(s, 10)) << "pan " << int(c.pan);
    if (c.shift > 0) {
      EXPECT_EQ(p.at(719, 0), colour(s, 12)) << "pan " << int(c.pan);
    }
  }
}

TEST(Rasterizer, BlinkingForegroundIsShownSixteenFramesOfThirtyTwo) {
  Snapshot s = blank();
  put(s, 0, 0, 0xDB, 0x9E);  // blink, blue background, yellow block
  for (std::uint64_t frame : {0, 15, 16, 31, 32, 47, 48, 1000}) {
    s.frame = frame;
    const bool on = (frame % 32) < 16;
    EXPECT_EQ(rasterizer.draw(s).at(4, 4), on ? colour(s, 14) : colour(s, 1)) << frame;
  }
  // With blinking disabled bit 7 selects the bright backgrounds 8-15 and nothing blinks.
  s.blink_enabled = false;
  put(s, 0, 1, 0x20, 0x9E);
  for (std::uint64_t frame : {0, 16}) {
    s.frame = frame;
    const Picture p = rasterizer.draw(s);
    EXPECT_EQ(p.at(4, 4), colour(s, 14));
    EXPECT_EQ(p.at(13, 4), colour(s, 9));
  }
}

TEST(Rasterizer, CursorBlinksEightFramesOfSixteenWhenItsShapeShowsOne) {
  Snapshot s = blank();
  put(s, 3, 5, 0x20, 0x1E);
  s.cursor_enabled = true;
  s.cursor_address = 3 * 80 + 5;
  s.cursor_start = 13;
  s.cursor_end = 14;
  const int x = 5 * 9, top = 3 * 16;
  for (std::uint64_t frame : {0, 7, 8, 15, 16}) {
    s.frame = frame;
    const Picture p = rasterizer.draw(s);
    const bool on = (frame % 16) < 8;
    EXPECT_EQ(p.at(x + 8, top + 13), on ? colour(s, 14) : colour(s, 1)) << frame;
    EXPECT_EQ(p.at(x, top + 14), on ? colour(s, 14) : colour(s, 1)) << frame;
    EXPECT_EQ(p.at(x, top + 12), colour(s, 1)) << frame;
    EXPECT_EQ(p.at(x, top + 15), colour(s, 1)) << frame;
  }
  s.frame = 0;
  // Start below end (how the program hides it), disabled, or start past the cell: no cursor.
  for (auto [start, end, enabled] : {std::tuple{7, 0, true}, {13, 14, false}, {16, 20, true}}) {
    s.cursor_start = std::uint8_t(start);
    s.cursor_end = std::uint8_t(end);
    s.cursor_enabled = enabled;
    const Picture p = rasterizer.draw(s);
    for (int y = top; y < top + 16; ++y) EXPECT_EQ(p.at(x, y), colour(s, 1)) << start;
  }
  // The cursor moves with its row when the row scan moves the picture.
  s.cursor_start = 13;
  s.cursor_end = 14;
  s.cursor_enabled = true;
  s.row_scan = 8;
  EXPECT_EQ(rasterizer.draw(s).at(x, top + 13 - 8), colour(s, 14));
}

TEST(Rasterizer, DisplayOffShowsOverscanAndOtherModesShowBlack) {
  Snapshot s = blank();
  put(s, 0, 0, 0xDB, 0x0F);
  s.overscan = {63, 0, 0};
  s.display_on = false;
  Picture p = rasterizer.draw(s);
  EXPECT_EQ(p.at(0, 0), 0xFF0000u);
  EXPECT_EQ(p.at(719, 399), 0xFF0000u);
  s.display_on = true;
  s.text_mode = false;
  p = rasterizer.draw(s);
  EXPECT_EQ(p.at(0, 0), 0u);
}

// A font where a wrong bit, line or map shows: line n of the glyph has only dot n % 8 lit, and on
// lines 8-15 every other dot too; the glyph of map 1 is its mirror image.
std::array<std::uint8_t, 16> test_glyph(bool mirrored) {
  std::array<std::uint8_t, 16> lines;
  for (int n = 0; n < 16; ++n) {
    const int dot = mirrored ? 7 - n % 8 : n % 8;
    lines[std::size_t(n)] = std::uint8_t((0x80 >> dot) | (n >= 8 ? 0x0F : 0x00));
  }
  return lines;
}

// The 8 glyph dots of the cell at text column `col` on line y, as a byte (leftmost dot in bit 7).
unsigned glyph_dots(const Picture& p, int col, int y, std::uint32_t fg, int dots = 9) {
  unsigned d = 0;
  for (int i = 0; i < 8; ++i) d = d << 1 | (p.at(col * dots + i, y) == fg ? 1u : 0u);
  return d;
}

class FontMemoryPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto a = test_glyph(false), b = test_glyph(true);
    support::load_font(0, 'A', 1, 16, a.data());
    support::load_font(1, 'A', 1, 16, b.data());
  }
  void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    std::uint8_t* cell = pc::real_address(0xB800, std::uint16_t((row * 80 + col) * 2));
    cell[0] = ch;
    cell[1] = attr;
  }
  pc::Machine m{pc::Clock::virtual_time};
};

TEST_F(FontMemoryPicture, GlyphsComeFromTheFontLoadedThroughThePorts) {
  put_cell(2, 3, 'A', 0x0F);             // attribute bit 3 set
  put_cell(2, 4, 'A', 0x07);             // and clear
  support::write_sequencer(0x03, 0x04);  // map A (bit 3 set) is map 1, map B map 0
  const pc::Snapshot s = m.snapshot();
  const Picture p = rasterizer.draw(s);
  const auto plain = test_glyph(false), mirrored = test_glyph(true);
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(glyph_dots(p, 3, 32 + line, colour(s, 15)), mirrored[std::size_t(line)]) << line;
    EXPECT_EQ(glyph_dots(p, 4, 32 + line, colour(s, 7)), plain[std::size_t(line)]) << line;
  }
  // One map for both: bit 3 only brightens.
  support::write_sequencer(0x03, 0x00);
  const Picture q = rasterizer.draw(m.snapshot());
  for (int line = 0; line < 16; ++line)
    EXPECT_EQ(glyph_dots(q, 3, 32 + line, colour(s, 15)), plain[std::size_t(line)]) << line;
  // Characters the program left alone are the BIOS's, from plane 2 too: the rasterizer's own
  // font draws only a snapshot that carries none.
  put_cell(5, 0, 'B', 0x07);
  pc::Snapshot with_plane = m.snapshot();
  const Picture bios = rasterizer.draw(with_plane);
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(glyph_dots(bios, 0, 80 + line, colour(s, 7)), pc::ROM_FONT_8X16['B'][line]) << line;
  }
  with_plane.font.reset();
  EXPECT_EQ(glyph_dots(rasterizer.draw(with_plane), 0, 80 + 3, colour(s, 7)), 0u)
      << "the test font has no 'B'";
}

TEST_F(FontMemoryPicture, TheMaximumScanLineSetsHowTallRowsAre) {
  support::write_crtc(0x09, 0x47);  // 8-line rows: 50 of them on 400 lines
  for (int row : {0, 1, 49}) put_cell(row, 0, 'A', 0x07);
  const pc::Snapshot s = m.snapshot();
  const Picture p = rasterizer.draw(s);
  const auto plain = test_glyph(false);
  for (int row : {0, 1, 49}) {
    for (int line = 0; line < 8; ++line) {
      EXPECT_EQ(glyph_dots(p, 0, row * 8 + line, colour(s, 7)), plain[std::size_t(line)])
          << "row " << row << " line " << line;
    }
  }
  // A preset row scan of 3 starts row 0 three lines down; the picture then ends on row 50.
  support::write_crtc(0x08, 3);
  put_cell(50, 0, 'A', 0x07);
  const Picture scrolled = rasterizer.draw(m.snapshot());
  EXPECT_EQ(glyph_dots(scrolled, 0, 0, colour(s, 7)), plain[3]);
  EXPECT_EQ(glyph_dots(scrolled, 0, 5, colour(s, 7)), plain[0]) << "row 1 follows after 5 lines";
  EXPECT_EQ(glyph_dots(scrolled, 0, 397, colour(s, 7)), plain[0]) << "row 50's first line";
}

TEST_F(FontMemoryPicture, EightDotFramesAre640WideAndPanInEightDotSteps) {
  support::set_8_dot_clock();
  put_cell(0, 79, 0xDB, 0x0E);  // a full block, line graphics: no 9th dot at 8 dots
  put_cell(1, 0, 'A', 0x07);
  pc::Snapshot s = m.snapshot();
  Picture p = rasterizer.draw(s);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  EXPECT_EQ(p.at(632, 0), colour(s, 14));
  EXPECT_EQ(p.at(639, 0), colour(s, 14));
  EXPECT_EQ(p.at(631, 0), colour(s, 0));
  const auto plain = test_glyph(false);
  for (int line = 0; line < 16; ++line)
    EXPECT_EQ(glyph_dots(p, 0, 16 + line, colour(s, 7), 8), plain[std::size_t(line)]);
  // Panning 3 shifts three dots: the block moves to 629-636, and the last three dots show the
  // cell after the row in display memory, row 1's 'A' (its line 0: the first dot only).
  support::write_attribute(0x13, 3);
  p = rasterizer.draw(m.snapshot());
  EXPECT_EQ(p.at(628, 0), colour(s, 0));
  EXPECT_EQ(p.at(629, 0), colour(s, 14));
  EXPECT_EQ(p.at(636, 0), colour(s, 14));
  EXPECT_EQ(p.at(637, 0), colour(s, 7));
  EXPECT_EQ(p.at(638, 0), colour(s, 0));
  // The 4:3 picture of it, the size a 720-dot frame scales to.
  const Picture shaped = render::sharp_scale(p, 1440, 1080);
  EXPECT_EQ(shaped.width, 1440);
  EXPECT_EQ(shaped.height, 1080);
}

TEST_F(FontMemoryPicture, StartAddressAndOffsetChooseTheCellsEachRowShows) {
  support::write_crtc(0x13, 80);  // rows of 160 cells
  support::write_crtc(0x0D, 85);  // the screen starts at cell 85
  put_cell(1, 5, 'A', 0x07);      // cell 85: row 0, column 0 on the screen
  put_cell(3, 5, 'A', 0x0F);      // cell 245: row 1, column 0
  const pc::Snapshot s = m.snapshot();
  const Picture p = rasterizer.draw(s);
  const auto plain = test_glyph(false);
  EXPECT_EQ(glyph_dots(p, 0, 4, colour(s, 7)), plain[4]);
  EXPECT_EQ(glyph_dots(p, 0, 16 + 4, colour(s, 15)), plain[4]);
  EXPECT_EQ(glyph_dots(p, 1, 4, colour(s, 7)), 0u);
}

}  // namespace

#include "render/rasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "support/snapshot.h"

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

}  // namespace

// What the terminal makes of a snapshot the CRT controller lays out (start address, offset, pel
// panning in whole cells) and of the font in the VGA's font memory.
#include "terminal/term_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "pc/rom_font.h"
#include "support/snapshot.h"
#include "terminal/glyphs.h"

namespace terminal {
namespace {

// Fills display memory with cells whose character says where they are: cell i is 'a' + i % 26.
pc::Snapshot lettered() {
  pc::Snapshot s = support::blank();
  for (int i = 0; i < pc::MEMORY_CELLS; ++i)
    s.cells[std::size_t(2 * i)] = std::uint8_t('a' + i % 26);
  return s;
}

char32_t letter_of(int cell) {
  return char32_t(U'a' + cell % 26);
}

TEST(ComposeLayout, RowsStartWhereTheStartAddressAndOffsetPutThem) {
  pc::Snapshot s = lettered();
  s.start_address = 7;
  s.offset = 60;  // 120 cells a row
  const TermFrame f = compose(s);
  EXPECT_EQ(f.cells[0].ch, letter_of(7));
  EXPECT_EQ(f.cells[79].ch, letter_of(7 + 79));
  EXPECT_EQ(f.cells[COLUMNS].ch, letter_of(7 + 120));
  EXPECT_EQ(f.cells[24 * COLUMNS + 3].ch, letter_of(7 + 24 * 120 + 3));
  // A start near the end of display memory wraps round to its beginning.
  s.start_address = 16384 - 2;
  EXPECT_EQ(compose(s).cells[2].ch, letter_of(0));
}

TEST(ComposeLayout, PelPanningPastHalfACellShowsTheNextCell) {
  struct Case {
    int dots;
    std::uint8_t pan;
    int first;  // the cell shown at the left edge
  };
  // 9-dot panning 8, 0-3 shift 0-4 dots (kept); 4-7 shift 5-8 (next cell). 8-dot 0-4 kept.
  const Case cases[] = {{9, 8, 0}, {9, 3, 0}, {9, 4, 1}, {9, 7, 1}, {8, 4, 0}, {8, 5, 1}};
  for (const Case& c : cases) {
    pc::Snapshot s = lettered();
    s.dots_per_character = std::uint8_t(c.dots);
    s.pan = c.pan;
    const TermFrame f = compose(s);
    EXPECT_EQ(f.cells[0].ch, letter_of(c.first)) << c.dots << " dots, pan " << int(c.pan);
    EXPECT_EQ(f.cells[79].ch, letter_of(c.first + 79)) << "the cell after the row comes in";
  }
}

TEST(ComposeLayout, TheCursorIsWhereItsCellIsShown) {
  pc::Snapshot s = lettered();
  s.cursor_enabled = true;
  s.start_address = 100;
  s.cursor_address = 100 + 2 * 80 + 5;
  EXPECT_EQ(compose(s).cursor, 2 * COLUMNS + 5);
  s.pan = 5;  // the picture one cell to the left
  EXPECT_EQ(compose(s).cursor, 2 * COLUMNS + 4);
  s.cursor_address = 50;  // before the screen's start: not shown
  EXPECT_EQ(compose(s).cursor, -1);
}

// A font plane holding the BIOS font in map 0, with some glyphs of the test's own.
std::shared_ptr<pc::FontPlane> bios_plane() {
  auto plane = std::make_shared<pc::FontPlane>();
  for (int code = 0; code < 256; ++code)
    std::memcpy(plane->data() + code * pc::GLYPH_BYTES, pc::ROM_FONT_8X16[code], 16);
  return plane;
}

void set_glyph(pc::FontPlane& plane, int map_offset, int code, const std::uint8_t (&lines)[16]) {
  std::memcpy(plane.data() + map_offset + code * pc::GLYPH_BYTES, lines, 16);
}

TEST(ComposeGlyphs, TheTerminalDrawsWhatTheFontMemoryHolds) {
  auto plane = bios_plane();
  std::uint8_t solid[16], upper[16], dither[16], blank[16] = {};
  for (int n = 0; n < 16; ++n) {
    solid[n] = 0xFF;
    upper[n] = n < 8 ? 0xFF : 0x00;
    // Half the dots lit, the other way round from the BIOS's medium shade.
    dither[n] = std::uint8_t(pc::ROM_FONT_8X16[0xB1][n] ^ 0xFF);
  }
  std::uint8_t b_glyph[16];
  std::memcpy(b_glyph, pc::ROM_FONT_8X16['B'], 16);
  set_glyph(*plane, 0, 'A', b_glyph);  // the BIOS's B at code A
  set_glyph(*plane, 0, 'x', solid);
  set_glyph(*plane, 0, 'y', upper);
  set_glyph(*plane, 0, 'z', dither);
  set_glyph(*plane, 0, 'w', blank);

  pc::Snapshot s = support::blank();
  s.font = plane;
  s.font_generation = 1;
  const char* text = "AxyzwC";
  for (int i = 0; text[i]; ++i) s.cells[std::size_t(2 * i)] = std::uint8_t(text[i]);
  TermFrame f = compose(s);
  const char32_t want[] = {U'B', U'\u2588', U'\u2580', U'\u2592', U' ', U'C'};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.cells[std::size_t(i)].ch, want[i]) << text[i];

  // Attribute bit 3 chooses map A when the maps differ: here an empty map 1.
  s.font_a = pc::character_map_offset(1);
  s.font_generation = 2;
  s.cells[1] = 0x0F;
  s.cells[11] = 0x0F;
  f = compose(s);
  EXPECT_EQ(f.cells[0].ch, U' ') << "map A holds no glyph for it";
  EXPECT_EQ(f.cells[1].ch, U'\u2588') << "bit 3 clear: map B";
  EXPECT_EQ(f.cells[5].ch, U' ');
}

TEST(ComposeGlyphs, AFontOfShorterRowsKeepsTheCharactersOfItsCodes) {
  auto plane = std::make_shared<pc::FontPlane>();
  // An 8-line font made from every other line of the BIOS's: each letter still reads as itself.
  for (int code = 0; code < 256; ++code)
    for (int n = 0; n < 8; ++n)
      (*plane)[std::size_t(code * 32 + n)] = pc::ROM_FONT_8X16[code][2 * n];
  pc::Snapshot s = support::blank();
  s.font = plane;
  s.font_generation = 1;
  s.max_scan_line = 7;
  const char* text = "HOME\xDB\xDC";
  for (int i = 0; text[i]; ++i) s.cells[std::size_t(2 * i)] = std::uint8_t(text[i]);
  const TermFrame f = compose(s);
  const char32_t want[] = {U'H', U'O', U'M', U'E', U'\u2588', U'\u2584'};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.cells[std::size_t(i)].ch, want[i]) << i;
}

}  // namespace
}  // namespace terminal

// The VGA glyph table the build made from the console font, and the font reader behind it.
#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "font/cp437.h"
#include "font/psf.h"
#include "font/vga_font.h"
#include "font/vga_font_builder.h"
#include "pc/rom_font.h"

namespace font {
namespace {

int lit_pixels(int code) {
  int n = 0;
  for (std::uint8_t row : pc::ROM_FONT_8X16[code])
    n += static_cast<int>(std::bitset<8>(row).count());
  return n;
}

TEST(VgaFont, UnicodeOfTheCodes) {
  const std::pair<int, char32_t> expected[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x10, U'►'}, {0x7F, U'⌂'}, {0x41, U'A'}, {0xB0, U'░'},
      {0xB1, U'▒'}, {0xB2, U'▓'}, {0xDB, U'█'}, {0xC9, U'╔'}, {0xDC, U'▄'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, cp] : expected) EXPECT_EQ(vga_font::unicode[code], cp) << code;
  // Every code but 0x00 (which draws as a blank) has a character of its own.
  const std::set<char32_t> distinct(vga_font::unicode + 1, vga_font::unicode + 256);
  EXPECT_EQ(distinct.size(), 255u);
}

TEST(VgaFont, GlyphsAreInCodePage437Order) {
  EXPECT_EQ(lit_pixels(0x00), 0);
  EXPECT_EQ(lit_pixels(0x20), 0);
  EXPECT_EQ(lit_pixels(0xDB), 8 * 16);  // full block
  // Shades: about a quarter, a half and three quarters of the cell.
  EXPECT_NEAR(lit_pixels(0xB0), 32, 4);
  EXPECT_NEAR(lit_pixels(0xB1), 64, 4);
  EXPECT_NEAR(lit_pixels(0xB2), 96, 4);
  // Half blocks: lower, upper, left, right.
  EXPECT_EQ(pc::ROM_FONT_8X16[0xDC][0], 0x00);
  EXPECT_EQ(pc::ROM_FONT_8X16[0xDC][15], 0xFF);
  EXPECT_EQ(pc::ROM_FONT_8X16[0xDF][0], 0xFF);
  EXPECT_EQ(pc::ROM_FONT_8X16[0xDF][15], 0x00);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(pc::ROM_FONT_8X16[0xDD][row], 0xF0);
    EXPECT_EQ(pc::ROM_FONT_8X16[0xDE][row], 0x0F);
  }
  // Box drawing reaches the right edge of the glyph (the ninth column repeats it).
  EXPECT_EQ(pc::ROM_FONT_8X16[0xC4][7] | pc::ROM_FONT_8X16[0xC4][8], 0xFF);
  EXPECT_GT(lit_pixels('A'), 0);
}

// A PSF 2 font of 256 8x16 glyphs, glyph i filled with byte i, whose table gives code page 437.
std::vector<std::uint8_t> make_psf2(const std::array<char32_t, 256>& table) {
  std::vector<std::uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  for (std::uint32_t v : {0u, 32u, 1u, 256u, 16u, 16u, 8u}) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  for (int g = 0; g < 256; ++g) d.insert(d.end(), 16, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    const char32_t cp = table[static_cast<std::size_t>(g)];
    if (cp < 0x80) {
      d.push_back(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
      d.push_back(static_cast<std::uint8_t>(0xC0 | cp >> 6));
      d.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      d.push_back(static_cast<std::uint8_t>(0xE0 | cp >> 12));
      d.push_back(static_cast<std::uint8_t>(0x80 | (cp >> 6 & 0x3F)));
      d.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    }
    // A combining sequence after the single code points, which the reader drops.
    d.insert(d.end(), {0xFE, 'e', 0xCC, 0x81});
    d.push_back(0xFF);
  }
  return d;
}

TEST(Psf, ReadsVersion2WithItsUnicodeTable) {
  const PsfFont f = parse_psf(make_psf2(CP437));
  EXPECT_EQ(f.glyph_count, 256);
  EXPECT_EQ(f.height, 16);
  EXPECT_EQ(f.glyph(0xB1)[3], 0xB1);
  EXPECT_EQ(f.unicode[0xB1], std::vector<char32_t>{0x2592});
}

TEST(Psf, ReadsVersion1) {
  std::vector<std::uint8_t> d = {0x36, 0x04, 0x02, 16};
  for (int g = 0; g < 256; ++g) d.insert(d.end(), 16, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    const auto cp = static_cast<std::uint16_t>(CP437[static_cast<std::size_t>(g)]);
    d.insert(d.end(),
             {static_cast<std::uint8_t>(cp), static_cast<std::uint8_t>(cp >> 8), 0xFF, 0xFF});
  }
  const PsfFont f = parse_psf(d);
  EXPECT_EQ(f.glyph_count, 256);
  EXPECT_EQ(f.unicode[0x10], std::vector<char32_t>{0x25BA});
}

TEST(Psf, BadFontsAreRefused) {
  EXPECT_THROW(parse_psf(std::vector<std::uint8_t>{'x', 'y', 'z', 'w'}), FontError);
  std::vector<std::uint8_t> cut = make_psf2(CP437);
  cut.resize(1000);
  EXPECT_THROW(parse_psf(cut), FontError);
}

TEST(GlyphTable, FontInCodePage437OrderIsTaken) {
  std::vector<std::uint8_t> d = make_psf2(CP437);
  const GlyphTable t = build_glyph_table(parse_psf(d));  // glyph 0 is all zero bytes
  EXPECT_EQ(t.glyphs[0x41][0], 0x41);
  EXPECT_EQ(t.unicode[0x00], U' ');
  EXPECT_EQ(t.unicode[0x10], U'►');
}

TEST(GlyphTable, FontInAnotherOrderIsRefused) {
  std::array<char32_t, 256> swapped = CP437;
  std::swap(swapped[0xB0], swapped[0xB1]);
  std::vector<std::uint8_t> d = make_psf2(swapped);
  try {
    build_glyph_table(parse_psf(d));
    ADD_FAILURE() << "no error";
  } catch (const FontError& e) {
    EXPECT_STREQ(e.what(),
                 "glyph 0xB0 is U+2592, code page 437 has U+2591 there: the font is not in code "
                 "page 437 order");
  }
}

}  // namespace
}  // namespace font

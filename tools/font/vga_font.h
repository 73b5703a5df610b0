// The VGA 8x16 text-mode font in code page 437 order, made at build time from the console font.
#pragma once

#include <cstdint>

namespace vga_font {

inline constexpr int GLYPH_WIDTH = 8;  // the adapter adds a ninth column (see below)
inline constexpr int GLYPH_HEIGHT = 16;

// glyphs[code][scanline]: bit 7 is the leftmost pixel. In 9-pixel cells the ninth column
// repeats the eighth for codes 0xC0-0xDF (the line-drawing range) and is background otherwise.
extern const std::uint8_t glyphs[256][GLYPH_HEIGHT];

// The Unicode code point each code draws, for a terminal: the control range as the VGA font
// shows it (0x01 U+263A, 0x10 U+25BA, 0x7F U+2302), and 0x00 as U+0020.
extern const char32_t unicode[256];

}  // namespace vga_font

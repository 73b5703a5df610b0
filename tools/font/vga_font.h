// The characters of the VGA 8x16 text-mode font in code page 437 order, made at build time from
// the console font. The glyphs themselves are the emulated VGA's (pc/rom_font.h).
#pragma once

namespace vga_font {

// The Unicode code point each code draws, for a terminal: the control range as the VGA font
// shows it (0x01 U+263A, 0x10 U+25BA, 0x7F U+2302), and 0x00 as U+0020.
extern const char32_t unicode[256];

}  // namespace vga_font

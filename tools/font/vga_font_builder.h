// Turns a console font into the VGA glyph table, checking that it is in code page 437 order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "font/psf.h"

namespace font {

struct GlyphTable {
  std::array<std::array<std::uint8_t, 16>, 256> glyphs{};
  std::array<char32_t, 256> unicode{};
};

// Throws FontError unless the font has 8x16 glyphs whose Unicode table puts each code page 437
// character at its code (code 0 must be an empty glyph).
GlyphTable build_glyph_table(const PsfFont& font);

// The .cpp that defines vga_font::unicode, the character each code draws.
std::string glyph_table_to_cpp(const GlyphTable& table, const std::string& source);

// The .cpp that defines pc::ROM_FONT_8X16, the glyphs the emulated VGA's BIOS holds.
std::string rom_font_to_cpp(const GlyphTable& table, const std::string& source);

}  // namespace font

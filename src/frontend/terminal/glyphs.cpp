#include "terminal/glyphs.h"

#include "font/vga_font.h"

namespace terminal {

bool printable_code_point(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  return cp <= 0x10FFFF;
}

char32_t glyph_code_point(std::uint8_t code) {
  // 0xFF is the no-break space: drawn as a plain space it is one byte instead of two.
  if (code == 0x00 || code == 0xFF) return U' ';
  const char32_t cp = vga_font::unicode[code];
  // The table comes from a font file: whatever it holds, no cell becomes a control.
  return printable_code_point(cp) ? cp : U'\uFFFD';
}

}  // namespace terminal

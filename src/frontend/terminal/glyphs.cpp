#include "terminal/glyphs.h"

namespace terminal {

bool printable_code_point(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  return cp <= 0x10FFFF;
}

// TEMPORARY until the font's Unicode table is linked: printable ASCII as itself, everything else
// a replacement character.
char32_t glyph_code_point(std::uint8_t code) {
  if (code == 0x00 || code == 0xFF) return U' ';
  if (code >= 0x20 && code < 0x7F) return char32_t(code);
  return U'\uFFFD';
}

}  // namespace terminal

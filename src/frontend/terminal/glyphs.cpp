#include "terminal/glyphs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "font/vga_font.h"

namespace terminal {
namespace {

// ASCII look-alikes of codes 0x00-0x1F, then 0x80-0xFF, in code page 437 order.
constexpr std::string_view LOOK_ALIKE_LOW = " oo******oooodd*><|!PS_|^v><L-^v";
constexpr std::string_view LOOK_ALIKE_HIGH =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"  // 0x80-0xAF: letters and signs
    ".:#|++++++|+++++++++-++++++++=+++++++++++++#####"  // 0xB0-0xDF: shades, lines, blocks
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";                 // 0xE0-0xFF: Greek and maths
static_assert(LOOK_ALIKE_LOW.size() == 0x20);
static_assert(LOOK_ALIKE_HIGH.size() == 0x80);

char look_alike_of_code(std::uint8_t code) {
  if (code < 0x20) return LOOK_ALIKE_LOW[code];
  if (code == 0x7F) return '^';  // the house
  if (code < 0x80) return char(code);
  return LOOK_ALIKE_HIGH[code - 0x80u];
}

}  // namespace

char32_t ascii_look_alike(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return cp;
  // The font's characters sorted by code point, each with the look-alike of its code.
  static const auto table = [] {
    std::array<std::pair<char32_t, char>, 256> t{};
    for (int code = 0; code < 256; ++code)
      t[std::size_t(code)] = {glyph_code_point(std::uint8_t(code)),
                              look_alike_of_code(std::uint8_t(code))};
    std::sort(t.begin(), t.end());
    return t;
  }();
  const auto at = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char>{cp, 0});
  return at != table.end() && at->first == cp ? char32_t(at->second) : U'?';
}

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

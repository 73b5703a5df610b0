#include "terminal/glyphs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "font/vga_font.h"
#include "pc/rom_font.h"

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

// A glyph seen from a distance: how many of each patch's dots are lit, patches of 2 dots by 2
// lines of the glyph stretched to 16 lines, 4 across and 8 down.
using Patches = std::array<std::uint8_t, 32>;

Patches patches_of(const std::uint8_t* glyph, int height) {
  Patches p{};
  for (int y = 0; y < 16; ++y) {
    const unsigned row = glyph[y * height / 16];
    for (int x = 0; x < 8; ++x) {
      if (row >> (7 - x) & 1u) ++p[std::size_t((y / 2) * 4 + x / 2)];
    }
  }
  return p;
}

int distance(const Patches& a, const Patches& b) {
  int d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d += std::abs(int(a[i]) - int(b[i]));
  return d;
}

// The BIOS font as seen for matching: each glyph's patches, and the glyphs by their lines.
struct RomGlyphs {
  std::array<Patches, 256> patches;
  std::map<std::array<std::uint8_t, 16>, int> by_lines;
  RomGlyphs() {
    for (int code = 255; code >= 0; --code) {  // the lowest code of glyphs alike wins
      patches[std::size_t(code)] = patches_of(pc::ROM_FONT_8X16[code], 16);
      std::array<std::uint8_t, 16> lines;
      std::memcpy(lines.data(), pc::ROM_FONT_8X16[code], 16);
      by_lines[lines] = code;
    }
  }
};

char32_t choose(const std::uint8_t* glyph, int height, std::uint8_t code) {
  static const RomGlyphs rom;
  if (height == 16) {
    if (std::memcmp(glyph, pc::ROM_FONT_8X16[code], 16) == 0) return glyph_code_point(code);
    std::array<std::uint8_t, 16> lines;
    std::memcpy(lines.data(), glyph, 16);
    if (const auto it = rom.by_lines.find(lines); it != rom.by_lines.end()) {
      return glyph_code_point(std::uint8_t(it->second));
    }
  }
  // A glyph is taken for another character only when that one's shape is clearly nearer, a third
  // of the distance or less: a font that restyles the BIOS's characters keeps their meaning.
  const Patches p = patches_of(glyph, height);
  const int own = distance(p, rom.patches[code]);
  int best = code, best_distance = own;
  for (int c = 0; c < 256 && best_distance > 0; ++c) {
    const int d = distance(p, rom.patches[std::size_t(c)]);
    if (d < best_distance) {
      best = c;
      best_distance = d;
    }
  }
  return glyph_code_point(std::uint8_t(best_distance * 3 < own ? best : code));
}

}  // namespace

const std::array<char32_t, 512>& GlyphChoice::of(const pc::Snapshot& s) {
  const int height = pc::cell_height(s);
  if (valid_ && font_ == s.font && generation_ == s.font_generation && a_ == s.font_a &&
      b_ == s.font_b && height_ == height) {
    return chosen_;
  }
  font_ = s.font;
  generation_ = s.font_generation;
  a_ = s.font_a;
  b_ = s.font_b;
  height_ = height;
  valid_ = true;
  for (int i = 0; i < 512; ++i) {
    const auto code = std::uint8_t(i);
    if (!font_) {
      chosen_[std::size_t(i)] = glyph_code_point(code);
      continue;
    }
    const std::size_t map = i < 256 ? b_ : a_;
    chosen_[std::size_t(i)] =
        choose(font_->data() + map + std::size_t(code) * pc::GLYPH_BYTES, height, code);
  }
  return chosen_;
}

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

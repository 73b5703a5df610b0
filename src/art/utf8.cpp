#include "art/utf8.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "font/cp437.h"

namespace art {
namespace {

// Code points that stand for a code page 437 glyph under another name: the same letter shape
// from another block (Greek beta for the sharp s, micro for mu, ...).
constexpr std::array<std::pair<char32_t, std::uint8_t>, 6> ALIASES = {{
    {0x03B2, 0xE1},  // β, drawn as ß
    {0x03BC, 0xE6},  // μ, as µ
    {0x2126, 0xEA},  // Ω (ohm sign), as Ω
    {0x2205, 0xED},  // ∅, as φ
    {0x03D5, 0xED},  // ϕ, as φ
    {0x2208, 0xEE},  // ∈, as ε
}};

struct Entry {
  char32_t code_point;
  std::uint8_t code;
};

// Every code point code page 437 draws, sorted, with its code. (Code 0x00 draws a blank as
// 0x20 does; U+0020 is 0x20.)
const std::vector<Entry>& by_code_point() {
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
    for (int code = 1; code < 256; ++code) {
      t.push_back({font::CP437[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code)});
    }
    for (const auto& [cp, code] : ALIASES) t.push_back({cp, code});
    std::sort(t.begin(), t.end(),
              [](const Entry& a, const Entry& b) { return a.code_point < b.code_point; });
    return t;
  }();
  return table;
}

constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

}  // namespace

std::optional<Utf8Char> utf8_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const std::uint8_t b = bytes[at];
  if (b < 0x80) return Utf8Char{b, 1};
  int length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if ((b & 0xE0) == 0xC0) {
    length = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + static_cast<std::size_t>(length) > bytes.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const std::uint8_t c = bytes[at + static_cast<std::size_t>(i)];
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Utf8Char{cp, length};
}

std::optional<std::uint8_t> cp437_code(char32_t code_point) {
  const std::vector<Entry>& t = by_code_point();
  const auto it = std::lower_bound(t.begin(), t.end(), code_point,
                                   [](const Entry& e, char32_t cp) { return e.code_point < cp; });
  if (it == t.end() || it->code_point != code_point) return std::nullopt;
  return it->code;
}

bool takes_no_cell(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200D) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == BYTE_ORDER_MARK;
}

bool reads_as_utf8(std::span<const std::uint8_t> art) {
  long beyond_ascii = 0;
  long drawable = 0;
  bool marked = false;
  for (std::size_t i = 0; i < art.size();) {
    if (art[i] < 0x80) {
      ++i;
      continue;
    }
    const std::optional<Utf8Char> c = utf8_at(art, i);
    if (!c) return false;
    if (i == 0 && c->code_point == BYTE_ORDER_MARK) marked = true;
    ++beyond_ascii;
    // C1 controls (U+0080-U+009F) are well-formed but never art: they count against.
    if (takes_no_cell(c->code_point) || (c->code_point >= 0xA0 && cp437_code(c->code_point))) {
      ++drawable;
    }
    i += static_cast<std::size_t>(c->length);
  }
  return marked || (beyond_ascii > 0 && 2 * drawable >= beyond_ascii);
}

}  // namespace art

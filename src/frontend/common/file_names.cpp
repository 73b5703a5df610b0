#include "common/file_names.h"

#include <algorithm>
#include <array>

#include "art/printable.h"
#include "font/vga_font.h"

namespace frontend {
namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool ends_with(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(),
                    [](char a, char b) { return lower(a) == b; });
}

// The code page 437 code that draws a code point, or '?'.
char cp437_of(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  for (int code = 0x80; code < 256; ++code) {
    if (vga_font::unicode[code] == cp) return static_cast<char>(code);
  }
  return '?';
}

// The next code point of text that art::printable made: valid UTF-8 throughout.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra && i + std::size_t(k) < s.size(); ++k) {
    cp = cp << 6 | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

// Whether every byte of 0x80 or more stands in a well-formed UTF-8 sequence.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80                 ? 0
                      : b >= 0xC2 && b <= 0xDF ? 1
                      : b >= 0xE0 && b <= 0xEF ? 2
                      : b >= 0xF0 && b <= 0xF4 ? 3
                                               : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + std::size_t(k)]) & 0xC0) != 0x80) return false;
    }
    i += std::size_t(extra) + 1;
  }
  return true;
}

}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ai = i, bj = j;
      while (ai < a.size() && a[ai] == '0') ++ai;
      while (bj < b.size() && b[bj] == '0') ++bj;
      std::size_t ae = ai, be = bj;
      while (ae < a.size() && digit(a[ae])) ++ae;
      while (be < b.size() && digit(b[be])) ++be;
      if (ae - ai != be - bj) return ae - ai < be - bj;
      const int order = a.substr(ai, ae - ai).compare(b.substr(bj, be - bj));
      if (order != 0) return order < 0;
      i = ae;
      j = be;
      continue;
    }
    const char x = lower(a[i]), y = lower(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    ++i;
    ++j;
  }
  if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
  return a < b;
}

std::string shown_name(std::string_view name, bool dos) {
  std::string out;
  if (dos && !valid_utf8(name)) {
    for (const char c : name) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80) {
        out += c;
      } else {
        out += art::printable(std::string_view(&c, 1));
      }
    }
    return out;
  }
  const std::string shown = art::printable(name);
  for (std::size_t i = 0; i < shown.size();) out += cp437_of(next_code_point(shown, i));
  return out;
}

std::string cut_to(std::string text, std::size_t room) {
  if (text.size() <= room) return text;
  text.resize(room > 3 ? room - 3 : 0);
  return text + "...";
}

bool pack_name(std::string_view name) {
  static constexpr std::array<std::string_view, 5> EXTENSIONS = {".zip", ".lha", ".lzh", ".7z",
                                                                 ".rar"};
  return std::any_of(EXTENSIONS.begin(), EXTENSIONS.end(),
                     [&](std::string_view e) { return ends_with(name, e); });
}

int description_rank(std::string_view name) {
  if (name.size() == 11 && ends_with(name, "file_id.diz")) return 2;
  return ends_with(name, ".nfo") ? 1 : 0;
}

}  // namespace frontend

#include "art/printable.h"

#include <cstdio>

namespace art {
namespace {

// The length of the well-formed UTF-8 character at the start of `s` whose code point is
// U+00A0 or above (so no C1 control), or 0; its code point in `code`.
std::size_t printable_utf8(std::string_view s, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const char32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters that change the order or the lines of what follows them: the bidirectional
// controls (a name with U+202E shows the rest of the message backwards) and the line and
// paragraph separators.
bool reorders_text(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += text[i++];
      continue;
    }
    char32_t code = 0;
    if (const std::size_t n = b >= 0x80 ? printable_utf8(text.substr(i), code) : 0; n > 0) {
      if (reorders_text(code)) {
        char escaped[7];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(code));
        out += escaped;
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    out += hex;
    ++i;
  }
  return out;
}

}  // namespace art

// UTF-8 art: what some modern editors save instead of code page 437 bytes. Such a file is read
// character by character and each character drawn with the code page 437 code that shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace art {

// What a character code page 437 lacks is drawn as.
inline constexpr std::uint8_t UTF8_PLACEHOLDER = '?';

struct Utf8Char {
  char32_t code_point = 0;
  int length = 0;  // bytes, 1-4
};

// The well-formed UTF-8 character at `at` (no overlong form, no surrogate, at most U+10FFFF).
std::optional<Utf8Char> utf8_at(std::span<const std::uint8_t> bytes, std::size_t at);

// Whether the art is to be read as UTF-8: it is well-formed UTF-8 throughout, it holds characters
// beyond ASCII, and they are mostly ones code page 437 has (or it starts with a byte order mark).
// Code page 437 art is almost never well-formed UTF-8, and where a few of its bytes happen to be
// ("╔╗" is U+027B), the characters they would spell are not ones code page 437 draws.
bool reads_as_utf8(std::span<const std::uint8_t> art);

// The code page 437 code that draws the code point (the control range as the VGA font draws it:
// U+263A is 0x01), or none.
std::optional<std::uint8_t> cp437_code(char32_t code_point);

// Characters that take no cell of their own: combining marks, joiners, variation selectors and
// the byte order mark.
bool takes_no_cell(char32_t code_point);

}  // namespace art

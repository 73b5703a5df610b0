// The character a terminal draws for each code of the VGA font (code page 437).
#pragma once

#include <cstdint>

namespace terminal {

// The Unicode character that looks like the VGA glyph of `code`, for all 256 codes: the control
// range as the font draws it (0x01 a smiling face, 0x10 a right-pointing triangle, 0x7F a house),
// 0x00 and 0xFF as a space. Never a control character, so no cell can act on the terminal.
char32_t glyph_code_point(std::uint8_t code);

inline constexpr char32_t FULL_BLOCK = U'\u2588';

// A printable ASCII character that looks like `cp`, one of the VGA font's characters, for a
// terminal that takes no UTF-8: letters without their accents, box drawing in + - | =, shades
// and blocks in . : #. Anything else becomes '?'.
char32_t ascii_look_alike(char32_t cp);

// Whether the code point is safe to write into a picture: printable, one cell wide, not a
// control character (C0, DEL, C1), not a surrogate, within Unicode.
bool printable_code_point(char32_t cp);

}  // namespace terminal

// The character a terminal draws for each code of the VGA font (code page 437).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pc/snapshot.h"

namespace terminal {

// The Unicode character that looks like the VGA glyph of `code`, for all 256 codes: the control
// range as the font draws it (0x01 a smiling face, 0x10 a right-pointing triangle, 0x7F a house),
// 0x00 and 0xFF as a space. Never a control character, so no cell can act on the terminal.
char32_t glyph_code_point(std::uint8_t code);

inline constexpr char32_t FULL_BLOCK = U'\u2588';

// The characters that look like the glyphs a snapshot's font draws: codes 0-255 of character map
// B (attribute bit 3 clear), then of map A. A code whose glyph is the BIOS font's own draws as
// glyph_code_point gives; any other glyph draws as the character of the BIOS glyph it is, or of
// the one clearly nearest to it in shape (blocks and shades included), compared on a grid of 4 x 8
// patches so that a dither matches its shade whatever its phase; a glyph near its own code's (a
// restyled font) keeps that code's character. Worked out once for each font the screen shows; a
// snapshot made by hand, with no font plane, draws the BIOS characters.
class GlyphChoice {
 public:
  const std::array<char32_t, 512>& of(const pc::Snapshot& s);

 private:
  std::shared_ptr<const pc::FontPlane> font_;  // held, so that its address names only it
  std::uint64_t generation_ = 0;
  std::uint16_t a_ = 0, b_ = 0;
  int height_ = 0;
  bool valid_ = false;
  std::array<char32_t, 512> chosen_{};
};

// A printable ASCII character that looks like `cp`, one of the VGA font's characters, for a
// terminal that takes no UTF-8: letters without their accents, box drawing in + - | =, shades
// and blocks in . : #. Anything else becomes '?'.
char32_t ascii_look_alike(char32_t cp);

// Whether the code point is safe to write into a picture: printable, one cell wide, not a
// control character (C0, DEL, C1), not a surrogate, within Unicode.
bool printable_code_point(char32_t cp);

}  // namespace terminal

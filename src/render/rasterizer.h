// Draws what a VGA in colour text mode 3 puts on the screen for one frame: 80 cells of 9x16 dots
// per text row, 400 scanlines, from a snapshot of display memory and the registers.
#pragma once

#include <cstdint>
#include <span>

#include "pc/snapshot.h"
#include "render/picture.h"

namespace render {

// A text-mode font: 256 glyphs in code page order, 16 rows each, the leftmost dot in bit 7.
inline constexpr int GLYPH_ROWS = 16;
using Font = std::span<const std::uint8_t, 256 * GLYPH_ROWS>;

inline Font font_of(const std::uint8_t (&glyphs)[256][GLYPH_ROWS]) {
  return Font(&glyphs[0][0], 256 * GLYPH_ROWS);
}

// The DAC's 6-bit intensity widened to 8 bits so that 0 stays 0 and 63 becomes 255.
constexpr std::uint8_t widen6(std::uint8_t v) {
  v &= 0x3F;
  return std::uint8_t(v << 2 | v >> 4);
}
constexpr std::uint32_t colour_of(pc::Rgb6 c) {
  return rgb(widen6(c.r), widen6(c.g), widen6(c.b));
}

// The VGA's blink counter counts frames; the cursor follows its bit 3 (8 frames shown, 8 not) and
// blinking characters its bit 4 (16 shown, 16 not). Both are shown in frame 0.
constexpr bool cursor_phase_on(std::uint64_t frame) {
  return (frame & 8) == 0;
}
constexpr bool blink_phase_on(std::uint64_t frame) {
  return (frame & 16) == 0;
}

// Whether two frames draw the same picture: all they hold is alike, and so are the blink and
// cursor phases of their frame numbers.
bool same_picture(const pc::Snapshot& a, const pc::Snapshot& b);

class Rasterizer {
 public:
  explicit Rasterizer(Font font) : font_(font) {}

  // Draws the frame into `out`, VGA_WIDTH x VGA_HEIGHT pixels.
  void draw(const pc::Snapshot& frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out) const;
  Picture draw(const pc::Snapshot& frame) const;

  // Draws rows of cells (character, attribute; 160 bytes a row) one under another, 720 pixels
  // wide and 16 lines a row, as the display in `display` draws its text rows (its colours, blink
  // setting and phase, line graphics) with no panning, no preset row scan and no cursor: the
  // whole of an image that a screen shows 25 rows of at a time.
  Picture draw_rows(const pc::Snapshot& display, std::span<const std::uint8_t> cells) const;

 private:
  Font font_;
};

}  // namespace render

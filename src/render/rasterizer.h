// Draws what a VGA in colour text mode 3 puts on the screen for one frame: 80 cells of 9x16 dots
// per text row, 400 scanlines, from a snapshot of display memory and the registers.
#pragma once

#include <cstdint>
#include <span>

#include "pc/snapshot.h"
#include "render/damage.h"
#include "render/picture.h"

namespace render {

// A text-mode font: 256 glyphs in code page order, 16 rows each, the leftmost dot in bit 7.
inline constexpr int GLYPH_ROWS = 16;
using Font = std::span<const std::uint8_t, 256 * GLYPH_ROWS>;

inline Font font_of(const std::uint8_t (&glyphs)[256][GLYPH_ROWS]) {
  return Font(&glyphs[0][0], 256 * GLYPH_ROWS);
}

constexpr std::uint32_t colour_of(pc::Rgb6 c) {
  return rgb(pc::widen6(c.r), pc::widen6(c.g), pc::widen6(c.b));
}

// Whether two frames draw the same picture: nothing of one needs drawing again for the other.
bool same_picture(const pc::Snapshot& a, const pc::Snapshot& b);

class Rasterizer {
 public:
  explicit Rasterizer(Font font) : font_(font) {}

  // Draws the frame into `out`, VGA_WIDTH x VGA_HEIGHT pixels.
  void draw(const pc::Snapshot& frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out) const;
  // Draws only the damaged cells of the frame into `out`, which holds the picture of the frame
  // the damage was found against.
  void draw(const pc::Snapshot& frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out,
            const Damage& damage) const;
  // The same into a VGA_WIDTH x VGA_HEIGHT picture.
  void draw(const pc::Snapshot& frame, Picture& out, const Damage& damage) const;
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

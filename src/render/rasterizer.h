// Draws what a VGA in colour text mode puts on the screen for one frame: 80 cells of 9 dots (or
// 8, as the sequencer says) per text row, rows as tall as the maximum scan line makes them, 400
// scanlines, from a snapshot of display memory, the font plane and the registers.
#pragma once

#include <cstdint>
#include <memory>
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
  // A snapshot is drawn from the font plane it carries; `font` draws one that carries none (a
  // snapshot made by hand), as character map 0.
  explicit Rasterizer(Font font);

  // Draws the frame into `out`: picture_width(frame) x VGA_HEIGHT pixels (720 or 640 wide), row
  // after row with no gap, at the start of the span.
  void draw(const pc::Snapshot& frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out) const;
  // Draws only the damaged cells of the frame into `out`, which holds the picture of the frame
  // the damage was found against.
  void draw(const pc::Snapshot& frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out,
            const Damage& damage) const;
  // The same into a picture; one of another size than the frame's is made its size and drawn
  // whole.
  void draw(const pc::Snapshot& frame, Picture& out, const Damage& damage) const;
  Picture draw(const pc::Snapshot& frame) const;

 private:
  void draw_into(const pc::Snapshot& frame, std::uint32_t* out, const Damage& damage) const;

  std::shared_ptr<const pc::FontPlane> font_;
};

}  // namespace render

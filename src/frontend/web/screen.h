// The picture the page shows: each new frame is drawn only when it looks different from the last
// one, and only the rows that changed are handed to the canvas, as RGBA bytes.
//
// The rasterizer draws the frame with every colour replaced by its own number, so the picture is
// kept as colour numbers per pixel; a frame that differs only in its colours (the DAC changing
// under an unchanged screen, as the menu's pulsing bar does every frame) is then recoloured on the
// rows that use those colours, without drawing it again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/snapshot.h"
#include "render/rasterizer.h"

namespace web {

// Rows [first, end) of the 720x400 picture.
struct RowSpan {
  int first = 0, end = 0;
  bool empty() const { return first >= end; }
};

class Screen {
 public:
  explicit Screen(render::Font font);
  // Takes `frame` as the newest picture; returns the rows whose pixels changed.
  RowSpan show(const pc::Snapshot& frame);
  // Forgets what is shown, so that the next frame is handed over whole.
  void reset() {
    last_.reset();
    numbered_.reset();
  }
  // 720x400 pixels (640x400 in 8-dot text), 4 bytes each in R, G, B, A order, as a canvas
  // ImageData holds them.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }
  // Whether the frame last shown looks the same in any frame (no cursor, nothing blinking).
  bool timeless() const;
  // The frame last shown (valid after the first show).
  const pc::Snapshot& shown() const { return *last_; }

 private:
  // The 16 colours, then the overscan colour (all a screen with the display off shows).
  static constexpr int COLOURS = 17;
  using Palette = std::array<std::uint32_t, COLOURS>;

  RowSpan redraw(const pc::Snapshot& numbered, const Palette& palette);
  RowSpan recolour(const Palette& palette);

  render::Rasterizer rasterizer_;
  std::optional<pc::Snapshot> last_;
  std::optional<pc::Snapshot> numbered_;    // the last frame with colour n drawn as (n, 0, 0)
  Palette palette_{};                       // the last frame's colours as RGBA words
  std::vector<std::uint32_t> drawn_;        // the rasterizer's output, 0x00RRGGBB
  std::vector<std::uint8_t> numbers_;       // the colour number of every pixel
  std::vector<std::uint32_t> row_colours_;  // per row: bit n set when colour n is on it
  std::vector<std::uint32_t> rgba_;
  int width_ = render::VGA_WIDTH;  // of the picture shown: 720, or 640 in 8-dot text
};

}  // namespace web

// The picture the page shows: each new frame is drawn where it differs from the one on the canvas
// (render::damage_between, the window's rule), and only the rows that hold damaged cells are
// handed to the canvas, as RGBA bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/snapshot.h"
#include "render/picture.h"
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
  // Takes `frame` as the newest picture; returns the rows whose pixels were drawn again.
  RowSpan show(const pc::Snapshot& frame);
  // Forgets what is shown, so that the next frame is handed over whole.
  void reset() { shown_.reset(); }
  // The picture's size in pixels: 720x400, or 640x400 in 8-dot text.
  int width() const { return picture_.width; }
  int height() const { return picture_.height; }
  // width() x height() pixels, 4 bytes each in R, G, B, A order, as a canvas ImageData holds
  // them.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }
  // Whether the frame last shown looks the same in any frame (no cursor, nothing blinking).
  bool timeless() const;
  // The frame last shown (valid after the first show).
  const pc::Snapshot& shown() const { return *shown_; }

 private:
  render::Rasterizer rasterizer_;
  std::optional<pc::Snapshot> shown_;
  render::Picture picture_;  // the rasterizer's, 0x00RRGGBB
  std::vector<std::uint32_t> rgba_;
};

}  // namespace web

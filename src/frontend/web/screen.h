// The picture the page shows: each new frame is drawn only when it looks different from the last
// one, and only the rows that changed are handed to the canvas, as RGBA bytes.
#pragma once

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
  void reset() { last_.reset(); }
  // 720x400 pixels, 4 bytes each in R, G, B, A order, as a canvas ImageData holds them.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }
  // The frame last drawn (valid after the first show).
  const pc::Snapshot& shown() const { return *last_; }

 private:
  RowSpan damage();

  render::Rasterizer rasterizer_;
  std::optional<pc::Snapshot> last_;
  std::vector<std::uint32_t> drawn_;  // the new frame, 0x00RRGGBB
  std::vector<std::uint32_t> shown_;  // the frame the rows of rgba_ hold, 0x00RRGGBB
  std::vector<std::uint32_t> rgba_;
};

}  // namespace web

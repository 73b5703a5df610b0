#include "web/screen.h"

#include <algorithm>

#include "render/damage.h"

namespace web {
namespace {

constexpr int W = render::VGA_WIDTH, H = render::VGA_HEIGHT;

// 0x00RRGGBB to the bytes R, G, B, 255 in memory (WebAssembly is little-endian).
constexpr std::uint32_t rgba_word(std::uint32_t xrgb) {
  return 0xFF000000u | (xrgb & 0x0000FF00u) | (xrgb >> 16 & 0xFFu) | (xrgb & 0xFFu) << 16;
}

}  // namespace

Screen::Screen(render::Font font)
    : rasterizer_(font), picture_(W, H), rgba_(picture_.pixels.size()) {}

// A frame with no damage draws the picture already there, so it stands for it from now on.
RowSpan Screen::show(const pc::Snapshot& frame) {
  const render::Damage damage =
      shown_ ? render::damage_between(*shown_, frame) : render::Damage::everything();
  shown_ = frame;
  if (damage.empty()) return {};
  rasterizer_.draw(frame, picture_, damage);
  // 8-dot text is 640 wide: its rows lie packed at the start of the buffer.
  const std::size_t width = std::size_t(picture_.width);
  RowSpan rows{H, 0};
  for (const render::Rect& r : damage.areas(frame)) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t at = std::size_t(y) * width + std::size_t(r.x);
      std::transform(picture_.pixels.begin() + at, picture_.pixels.begin() + at + r.w,
                     rgba_.begin() + at, rgba_word);
    }
    rows.first = std::min(rows.first, r.y);
    rows.end = std::max(rows.end, r.y + r.h);
  }
  return rows.first < rows.end ? rows : RowSpan{};
}

// The cursor's phase follows bit 3 of the frame number, the blinking cells' bit 4: a picture that
// the next phases of both leave undamaged is the same in every frame.
bool Screen::timeless() const {
  if (!shown_) return false;
  for (const std::uint64_t phase : {8u, 16u}) {
    pc::Snapshot later = *shown_;
    later.frame += phase;
    if (!render::damage_between(*shown_, later).empty()) return false;
  }
  return true;
}

}  // namespace web

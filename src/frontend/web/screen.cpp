#include "web/screen.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace web {
namespace {

constexpr std::size_t PIXELS = std::size_t(render::VGA_WIDTH) * render::VGA_HEIGHT;

// 0x00RRGGBB to the bytes R, G, B, 255 in memory (WebAssembly is little-endian).
constexpr std::uint32_t rgba_word(std::uint32_t xrgb) {
  return 0xFF000000u | (xrgb & 0x0000FF00u) | (xrgb >> 16 & 0xFFu) | (xrgb & 0xFFu) << 16;
}

}  // namespace

Screen::Screen(render::Font font)
    : rasterizer_(font), drawn_(PIXELS), shown_(PIXELS), rgba_(PIXELS, rgba_word(0)) {}

RowSpan Screen::show(const pc::Snapshot& frame) {
  const bool first = !last_;
  if (!first && render::same_picture(*last_, frame)) return {};
  last_ = frame;
  rasterizer_.draw(frame, std::span<std::uint32_t, PIXELS>(drawn_.data(), PIXELS));
  const RowSpan rows = first ? RowSpan{0, render::VGA_HEIGHT} : damage();
  const std::size_t begin = std::size_t(rows.first) * render::VGA_WIDTH;
  const std::size_t end = std::size_t(rows.end) * render::VGA_WIDTH;
  for (std::size_t i = begin; i < end; ++i) {
    shown_[i] = drawn_[i];
    rgba_[i] = rgba_word(drawn_[i]);
  }
  return rows;
}

// The rows that differ between the frame shown and the one just drawn, as one span. (The C
// library's memcmp goes byte by byte here; two pixels at a time is eight times fewer steps.)
RowSpan Screen::damage() {
  constexpr std::size_t ROW_PAIRS = render::VGA_WIDTH / 2;
  auto row_differs = [&](int y) {
    const std::uint32_t* a = &drawn_[std::size_t(y) * render::VGA_WIDTH];
    const std::uint32_t* b = &shown_[std::size_t(y) * render::VGA_WIDTH];
    for (std::size_t i = 0; i < ROW_PAIRS; ++i) {
      std::uint64_t pa, pb;
      std::memcpy(&pa, a + 2 * i, sizeof pa);
      std::memcpy(&pb, b + 2 * i, sizeof pb);
      if (pa != pb) return true;
    }
    return false;
  };
  int first = 0;
  while (first < render::VGA_HEIGHT && !row_differs(first)) ++first;
  if (first == render::VGA_HEIGHT) return {};
  int end = render::VGA_HEIGHT;
  while (!row_differs(end - 1)) --end;
  return {first, end};
}

}  // namespace web

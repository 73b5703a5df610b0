// A picture in memory: pixels as 0x00RRGGBB words, rows from the top, no padding. The word layout
// is what SDL calls XRGB8888, so a window can upload it unchanged.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

// Mode 3 draws 80 cells of 9 dots on each of 400 scanlines.
inline constexpr int VGA_WIDTH = 720;
inline constexpr int VGA_HEIGHT = 400;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0) {}

  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + x]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

inline constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

}  // namespace render

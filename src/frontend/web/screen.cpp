#include "web/screen.h"

#include <span>

namespace web {
namespace {

constexpr int W = render::VGA_WIDTH, H = render::VGA_HEIGHT;
constexpr std::size_t PIXELS = std::size_t(W) * H;

// 0x00RRGGBB to the bytes R, G, B, 255 in memory (WebAssembly is little-endian).
constexpr std::uint32_t rgba_word(std::uint32_t xrgb) {
  return 0xFF000000u | (xrgb & 0x0000FF00u) | (xrgb >> 16 & 0xFFu) | (xrgb & 0xFFu) << 16;
}

// Colour n as (n, 0, 0): its red channel widens to n << 2 (65 for the overscan's 16).
constexpr pc::Rgb6 numbered_colour(int n) {
  return {std::uint8_t(n), 0, 0};
}
constexpr std::uint8_t number_of(std::uint32_t xrgb) {
  return std::uint8_t((xrgb >> 16 & 0xFF) >> 2);
}
static_assert(number_of(render::colour_of(numbered_colour(16))) == 16);

// The frame number only matters to the picture through the cursor's and the blinking cells'
// phases (bits 3 and 4); where the screen shows neither, every frame number draws alike.
std::uint64_t phase_bits(const pc::Snapshot& s) {
  const bool cursor = s.cursor_enabled && s.cursor_start <= s.cursor_end;
  bool blink = false;
  if (s.blink_enabled) {
    for (std::size_t i = 1; i < s.cells.size() && !blink; i += 2) blink = (s.cells[i] & 0x80) != 0;
  }
  return (cursor ? 8u : 0u) | (blink ? 16u : 0u);
}

}  // namespace

Screen::Screen(render::Font font)
    : rasterizer_(font), drawn_(PIXELS), numbers_(PIXELS), row_colours_(H), rgba_(PIXELS) {}

RowSpan Screen::show(const pc::Snapshot& frame) {
  pc::Snapshot numbered = frame;
  for (int n = 0; n < 16; ++n) numbered.colours[std::size_t(n)] = numbered_colour(n);
  numbered.overscan = numbered_colour(16);
  numbered.frame = frame.frame & phase_bits(frame);
  Palette palette;
  for (int n = 0; n < 16; ++n) {
    palette[std::size_t(n)] = rgba_word(render::colour_of(frame.colours[std::size_t(n)]));
  }
  palette[16] = rgba_word(render::colour_of(frame.overscan));

  const bool same_layout = numbered_ && render::same_picture(*numbered_, numbered);
  if (same_layout && palette == palette_) {
    last_ = frame;
    return {};
  }
  const RowSpan rows = same_layout ? recolour(palette) : redraw(numbered, palette);
  last_ = frame;
  numbered_ = numbered;
  palette_ = palette;
  return rows;
}

bool Screen::timeless() const {
  return last_ && phase_bits(*last_) == 0;
}

// Draws the frame anew; the rows whose pixels differ from before are the damage.
RowSpan Screen::redraw(const pc::Snapshot& numbered, const Palette& palette) {
  rasterizer_.draw(numbered, std::span<std::uint32_t, PIXELS>(drawn_.data(), PIXELS));
  // 8-dot text is 640 wide: its rows lie packed at the start of the buffers.
  const bool everything = !last_ || width_ != pc::picture_width(numbered);
  width_ = pc::picture_width(numbered);
  RowSpan rows{H, 0};
  for (int y = 0; y < H; ++y) {
    const std::size_t at = std::size_t(y) * std::size_t(width_);
    std::uint32_t used = 0;
    bool changed = everything;
    for (std::size_t i = at; i < at + std::size_t(width_); ++i) {
      const std::uint8_t n = number_of(drawn_[i]);
      numbers_[i] = n;
      used |= 1u << n;
      const std::uint32_t word = palette[n];
      changed |= word != rgba_[i];
      rgba_[i] = word;
    }
    row_colours_[std::size_t(y)] = used;
    if (changed) {
      if (rows.first == H) rows.first = y;
      rows.end = y + 1;
    }
  }
  return rows.first == H ? RowSpan{} : rows;
}

// Only colours changed: the rows that use them take the new ones.
RowSpan Screen::recolour(const Palette& palette) {
  std::uint32_t changed = 0;
  for (int n = 0; n < COLOURS; ++n) {
    if (palette[std::size_t(n)] != palette_[std::size_t(n)]) changed |= 1u << n;
  }
  RowSpan rows{H, 0};
  for (int y = 0; y < H; ++y) {
    if (!(row_colours_[std::size_t(y)] & changed)) continue;
    const std::size_t at = std::size_t(y) * std::size_t(width_);
    for (std::size_t i = at; i < at + std::size_t(width_); ++i) rgba_[i] = palette[numbers_[i]];
    if (rows.first == H) rows.first = y;
    rows.end = y + 1;
  }
  return rows.first == H ? RowSpan{} : rows;
}

}  // namespace web

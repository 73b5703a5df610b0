#include "render/whole_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/trace.h"
#include "pc/vga.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace render {
namespace {

// The display as the BIOS leaves it after setting mode 3, from an adapter of its own.
pc::Snapshot mode3_display() {
  std::vector<std::uint8_t> memory(pc::VIDEO_MEMORY_BYTES), bios_data(256);
  const pc::Ticks now = 0;
  pc::EventLog log(now);
  pc::Vga vga(memory.data(), bios_data.data(), log);
  vga.power_on({});
  return vga.snapshot(0);
}

// The image's pixel rows, drawn a screenful of text rows at a time as they are asked for.
class DrawnRows final : public RowSource {
  static_assert(pc::TEXT_ROWS * GLYPH_ROWS == VGA_HEIGHT);

 public:
  DrawnRows(const art::Image& image, bool ice) : image_(image), display_(mode3_display()) {
    display_.blink_enabled = !ice;
  }
  int width() const override { return VGA_WIDTH; }
  int height() const override { return image_.rows() * GLYPH_ROWS; }

  const std::uint32_t* row(int y) override {
    const int text_row = y / GLYPH_ROWS;
    if (band_top_ < 0 || text_row < band_top_ || text_row >= band_top_ + pc::TEXT_ROWS) {
      draw_band(text_row - text_row % pc::TEXT_ROWS);
    }
    return band_.data() + std::size_t(y - band_top_ * GLYPH_ROWS) * std::size_t(VGA_WIDTH);
  }

  // Every pixel is one of the display's 16 colours.
  std::vector<std::uint32_t> colours() const override {
    std::vector<std::uint32_t> out;
    for (const pc::Rgb6& c : display_.colours) {
      const std::uint32_t p = colour_of(c);
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
  }

 private:
  // A screenful of rows through the frame drawing itself, into the one band buffer, with the
  // display as a screen showing the image sets it: no panning, no preset row scan, no cursor.
  void draw_band(int top) {
    static const Rasterizer rasterizer(console_font());
    const int rows = std::min(pc::TEXT_ROWS, image_.rows() - top);
    pc::Snapshot screen = display_;
    screen.text_mode = true;
    screen.display_on = true;
    screen.pan = 8;
    screen.row_scan = 0;
    screen.cursor_enabled = false;
    std::fill(screen.cells.begin(), screen.cells.end(), std::uint8_t(0));
    const std::span<const art::Cell> cells = image_.cells().subspan(
        std::size_t(top) * pc::TEXT_COLUMNS, std::size_t(rows) * pc::TEXT_COLUMNS);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      screen.cells[i * 2] = cells[i].ch;
      screen.cells[i * 2 + 1] = cells[i].attr;
    }
    rasterizer.draw(screen, band_);
    band_top_ = top;
  }

  const art::Image& image_;
  pc::Snapshot display_;
  std::array<std::uint32_t, std::size_t(VGA_WIDTH) * VGA_HEIGHT> band_;
  int band_top_ = -1;
};

// The drawn rows in the 4:3 shape of the screen, scaled as they are asked for.
class AspectRows final : public RowSource {
 public:
  AspectRows(const art::Image& image, bool ice)
      : drawn_(image, ice), scaled_(drawn_, {VGA_WIDTH, VGA_HEIGHT, 1440, 1080}) {}
  int width() const override { return scaled_.width(); }
  int height() const override { return scaled_.height(); }
  const std::uint32_t* row(int y) override { return scaled_.row(y); }

 private:
  DrawnRows drawn_;
  SharpScaledRows scaled_;
};

}  // namespace

std::unique_ptr<RowSource> whole_image_rows(const art::Image& image, bool ice,
                                            const WholeImageOptions& options) {
  if (options.aspect) return std::make_unique<AspectRows>(image, ice);
  return std::make_unique<DrawnRows>(image, ice);
}

}  // namespace render

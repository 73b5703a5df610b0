#include "render/whole_image.h"

#include <algorithm>
#include <cstring>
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

// What a picture asks of the text mode beyond its cells.
struct Look {
  const art::Palette* palette = nullptr;
  const art::Font* font = nullptr;
  int dots = 9;
  bool ice = false;
};

// The display as a program sets it up for the picture: its colours in the 16 the attribute
// controller shows, its glyphs in character maps 0 and 1 of the font plane (the second 256 of a
// 512-glyph font picked by attribute bit 3), its character height and width.
pc::Snapshot display_for(const Look& look) {
  pc::Snapshot s = mode3_display();
  s.blink_enabled = !look.ice;
  s.dots_per_character = std::uint8_t(look.dots == 8 ? 8 : 9);
  s.dot_clock_hz = std::uint32_t(look.dots == 8 ? pc::DOT_CLOCK_25_HZ : pc::DOT_CLOCK_HZ);
  if (look.palette) {
    for (std::size_t c = 0; c < 16; ++c) {
      const art::Rgb6 rgb = (*look.palette)[c];
      s.colours[c] = {rgb.r, rgb.g, rgb.b};
    }
  }
  if (look.font) {
    const art::Font& f = *look.font;
    auto plane = std::make_shared<pc::FontPlane>();
    for (int g = 0; g < f.glyphs; ++g) {
      const std::size_t slot =
          pc::character_map_offset(g / 256) + std::size_t(g % 256) * pc::GLYPH_BYTES;
      std::memcpy(plane->data() + slot, f.glyph(g).data(), std::size_t(f.height));
    }
    s.font = plane;
    s.font_b = pc::character_map_offset(0);
    s.font_a = pc::character_map_offset(f.glyphs > 256 ? 1 : 0);
    s.max_scan_line = std::uint8_t(f.height - 1);
  }
  return s;
}

// The image's pixel rows, drawn a band of text rows at a time as they are asked for. Each band
// is laid out in display memory with the CRT controller's offset making its rows as wide as the
// image's, and drawn 80 columns at a time through the start address, as a screen panned across
// it shows them.
class DrawnRows final : public RowSource {
 public:
  DrawnRows(const art::Image& image, const Look& look)
      : image_(image),
        display_(display_for(look)),
        dots_(pc::cell_width(display_)),
        lines_(pc::cell_height(display_)),
        pitch_(std::max(pc::TEXT_COLUMNS, image.columns() + image.columns() % 2)),
        band_rows_(std::min(VGA_HEIGHT / lines_, pc::MEMORY_CELLS / pitch_)),
        band_(std::size_t(image.columns()) * std::size_t(dots_) * std::size_t(band_rows_) *
              std::size_t(lines_)),
        screen_(std::size_t(VGA_WIDTH) * VGA_HEIGHT) {}

  int width() const override { return image_.columns() * dots_; }
  int height() const override { return image_.rows() * lines_; }

  const std::uint32_t* row(int y) override {
    const int text_row = y / lines_;
    if (band_top_ < 0 || text_row < band_top_ || text_row >= band_top_ + band_rows_) {
      draw_band(text_row - text_row % band_rows_);
    }
    return band_.data() + std::size_t(y - band_top_ * lines_) * std::size_t(width());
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
  // The band's rows through the frame drawing itself, into the one band buffer, with the display
  // as a screen showing the image sets it: no panning, no preset row scan, no cursor.
  void draw_band(int top) {
    static const Rasterizer rasterizer(console_font());
    const int rows = std::min(band_rows_, image_.rows() - top);
    const int columns = image_.columns();
    pc::Snapshot screen = display_;
    screen.text_mode = true;
    screen.display_on = true;
    screen.pan = dots_ == 8 ? 0 : 8;
    screen.row_scan = 0;
    screen.cursor_enabled = false;
    screen.offset = std::uint8_t(pitch_ / 2);
    std::fill(screen.cells.begin(), screen.cells.end(), std::uint8_t(0));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const art::Cell& cell = image_.at(top + r, c);
        const std::size_t at = (std::size_t(r) * std::size_t(pitch_) + std::size_t(c)) * 2;
        screen.cells[at] = cell.ch;
        screen.cells[at + 1] = cell.attr;
      }
    }
    const std::size_t line_pixels = std::size_t(width());
    const std::size_t lines = std::size_t(rows) * std::size_t(lines_);
    // 80 columns at a time, the last 80 ending at the image's right edge.
    for (int x0 = 0;; x0 += pc::TEXT_COLUMNS) {
      const int from = std::max(0, std::min(x0, columns - pc::TEXT_COLUMNS));
      screen.start_address = std::uint16_t(from);
      rasterizer.draw(
          screen, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT>(screen_.data(), screen_.size()));
      const int shown = std::min(pc::TEXT_COLUMNS, columns - from);
      const std::size_t frame_width = std::size_t(pc::picture_width(screen));
      for (std::size_t y = 0; y < lines; ++y) {
        std::copy_n(screen_.begin() + std::ptrdiff_t(y * frame_width),
                    std::size_t(shown) * std::size_t(dots_),
                    band_.begin() +
                        std::ptrdiff_t(y * line_pixels + std::size_t(from) * std::size_t(dots_)));
      }
      if (from + shown >= columns) break;
    }
    band_top_ = top;
  }

  const art::Image& image_;
  pc::Snapshot display_;
  int dots_, lines_;
  int pitch_;      // cells from one row to the next in the band's display memory
  int band_rows_;  // text rows drawn at once: what 400 lines and display memory both hold
  std::vector<std::uint32_t> band_, screen_;
  int band_top_ = -1;
};

// The drawn rows in the 4:3 shape of the screen, scaled as they are asked for.
class AspectRows final : public RowSource {
 public:
  AspectRows(const art::Image& image, const Look& look)
      : drawn_(image, look),
        scaled_(drawn_, {pc::TEXT_COLUMNS * (look.dots == 8 ? 8 : 9), VGA_HEIGHT, 1440, 1080}) {}
  int width() const override { return scaled_.width(); }
  int height() const override { return scaled_.height(); }
  const std::uint32_t* row(int y) override { return scaled_.row(y); }

 private:
  DrawnRows drawn_;
  SharpScaledRows scaled_;
};

std::unique_ptr<RowSource> rows_of(const art::Image& image, const Look& look,
                                   const WholeImageOptions& options) {
  if (options.aspect) return std::make_unique<AspectRows>(image, look);
  return std::make_unique<DrawnRows>(image, look);
}

Look look_of(const art::Artwork& art) {
  Look look;
  look.palette = art.palette ? &*art.palette : nullptr;
  look.font = art.font ? &*art.font : nullptr;
  look.dots = art.dots;
  look.ice = art.ice;
  return look;
}

}  // namespace

std::unique_ptr<RowSource> whole_image_rows(const art::Artwork& art,
                                            const WholeImageOptions& options) {
  return rows_of(art.image, look_of(art), options);
}

std::unique_ptr<RowSource> whole_image_rows(const art::Image& image, bool ice,
                                            const WholeImageOptions& options) {
  Look look;
  look.ice = ice;
  return rows_of(image, look, options);
}

}  // namespace render

// Whole images made a screenful of text rows at a time, against the frames a VGA just set to mode
// 3 draws with those rows in display memory, and scaled to the 4:3 shape a row at a time against
// the whole picture scaled at once: the same pixels, over several screenfuls and a last one part
// full.
#include "render/whole_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/console_font.h"
#include "render/rasterizer.h"
#include "render/scale.h"
#include "support/collect_rows.h"
#include "support/snapshot.h"

namespace {

using render::Picture;

// Every character and attribute, line graphics and blinking cells among them.
art::Image varied_image(int rows) {
  art::Image image;
  image.resize(rows);
  std::uint32_t seed = 2024;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < art::COLUMNS; ++col) {
      seed = seed * 1664525u + 1013904223u;
      // Runs of blank cells as well, as art has.
      const bool blank = (seed >> 29) == 0;
      image.set(row, col, {std::uint8_t(blank ? 0x20 : seed >> 8), std::uint8_t(seed >> 16)}, 1);
    }
  }
  return image;
}

// The frame a VGA just set to mode 3 draws with rows `top` on of the image in display memory.
Picture screen_of(const art::Image& image, int top, bool ice) {
  const std::vector<std::uint8_t> bin = image.to_bin();
  return render::Rasterizer(render::console_font()).draw(support::mode3_screen(bin, top, ice));
}

TEST(WholeImage, EveryScreenfulIsWhatTheScreenShowingItDraws) {
  const art::Image image = varied_image(2 * pc::TEXT_ROWS + 11);
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "iCE colours" : "blink");
    const Picture whole = support::collect(*render::whole_image_rows(image, ice));
    ASSERT_EQ(whole.width, render::VGA_WIDTH);
    ASSERT_EQ(whole.height, image.rows() * render::GLYPH_ROWS);
    for (int top = 0; top < image.rows(); top += pc::TEXT_ROWS) {
      SCOPED_TRACE(top);
      const Picture screen = screen_of(image, top, ice);
      const int lines = std::min(pc::TEXT_ROWS, image.rows() - top) * render::GLYPH_ROWS;
      const std::size_t first = std::size_t(top) * render::GLYPH_ROWS * render::VGA_WIDTH;
      EXPECT_TRUE(std::equal(screen.pixels.begin(),
                             screen.pixels.begin() + std::ptrdiff_t(lines) * render::VGA_WIDTH,
                             whole.pixels.begin() + std::ptrdiff_t(first)));
    }
    EXPECT_TRUE(support::collect(*render::whole_image_rows(image, ice, {.aspect = true})) ==
                render::sharp_scale_at(whole, render::VGA_WIDTH, render::VGA_HEIGHT, 1440, 1080));
  }
}

}  // namespace

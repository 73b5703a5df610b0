// Whole images made a screenful of text rows at a time against the rasterizer drawing every row
// at once and the picture scaled whole: the same pixels, over several screenfuls and a last one
// part full.
#include "render/whole_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/trace.h"
#include "pc/vga.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

using render::Picture;

// The display as a mode set leaves it.
pc::Snapshot mode3_display() {
  std::vector<std::uint8_t> memory(pc::VIDEO_MEMORY_BYTES), bios(256);
  const pc::Ticks now = 0;
  pc::EventLog log(now);
  pc::Vga vga(memory.data(), bios.data(), log);
  vga.power_on({});
  return vga.snapshot(0);
}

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

TEST(WholeImage, RowByRowIsEveryRowDrawnAndScaledAtOnce) {
  const art::Image image = varied_image(2 * pc::TEXT_ROWS + 11);
  const std::vector<std::uint8_t> cells = image.to_bin();
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "iCE colours" : "blink");
    pc::Snapshot display = mode3_display();
    display.blink_enabled = !ice;
    const Picture drawn = render::Rasterizer(render::console_font()).draw_rows(display, cells);
    EXPECT_TRUE(render::whole_image(image, ice) == drawn);
    EXPECT_TRUE(render::whole_image(image, ice, {.aspect = true}) ==
                render::sharp_scale_at(drawn, render::VGA_WIDTH, render::VGA_HEIGHT, 1440, 1080));
  }
}

}  // namespace

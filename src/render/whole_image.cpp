#include "render/whole_image.h"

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

}  // namespace

Picture whole_image(const art::Conversion& conversion, const WholeImageOptions& options) {
  return whole_image(conversion.image, conversion.sauce && conversion.sauce->ice_colours(),
                     options);
}

Picture whole_image(const art::Image& image, bool ice, const WholeImageOptions& options) {
  pc::Snapshot display = mode3_display();
  display.blink_enabled = !ice;
  std::vector<std::uint8_t> cells;
  cells.reserve(image.cells().size() * 2);
  for (const art::Cell c : image.cells()) {
    cells.push_back(c.ch);
    cells.push_back(c.attr);
  }
  static const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture = rasterizer.draw_rows(display, cells);
  if (!options.aspect) return picture;
  return render::sharp_scale_at(picture, render::VGA_WIDTH, render::VGA_HEIGHT, 1440, 1080);
}

}  // namespace render

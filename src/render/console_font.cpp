#include "render/console_font.h"

#include "font/vga_font.h"

namespace render {

Font console_font() {
  return font_of(vga_font::glyphs);
}

}  // namespace render

/*
 * Wraps the emulator's 8x16 ROM glyph table as a renderer Font.
 */
#include "render/console_font.h"

#include "pc/rom_font.h"

namespace render {

Font console_font() {
  return font_of(pc::ROM_FONT_8X16);
}

}  // namespace render

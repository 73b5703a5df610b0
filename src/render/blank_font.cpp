// Stands in for the console font in a build without the font tools: every glyph is empty, so
// pictures show colours and the cursor but no characters.
#include "render/console_font.h"

namespace render {
namespace {
const std::uint8_t EMPTY[256][GLYPH_ROWS] = {};
}  // namespace

Font console_font() {
  return font_of(EMPTY);
}

}  // namespace render

// The font of the VGA's text modes: the 8x16 code page 437 font of Debian's console-data
// (default8x16), the one the emulated VGA's BIOS loads into its font memory.
#pragma once

#include "render/rasterizer.h"

namespace render {

Font console_font();

}  // namespace render

// A screen of labels under the pulsing selection bar, as the menu and the file list both are: its
// loop, one pass a frame, and the way back to it from a page.
#pragma once

#include <cstdint>

#include "content/content.h"

namespace quillmoor {

// One pass a frame while Esc is up: the retrace, the pulse's step and, when no hold-off runs,
// `read_keys`. Returns once Esc has been held and released.
void bar_loop(void (*read_keys)());

// Opens `image` (`rows` rows; `ice`: attribute bit 7 as bright backgrounds) once Enter is up, then
// rebuilds the bar screen over whatever the page left: the bar in red at the pulse's level until
// the pulse writes again, the scroll registers back at no offset (the next scrolled page starts
// from row scan 0), blinking back after an iCE picture, the cursor hidden, `screen` and the bar
// (`paint_selected`), and a hold-off so that the keys are ignored for 7 frames.
void visit_page(const Cell* image, std::uint16_t rows, std::uint8_t ice, const Cell* screen,
                void (*paint_selected)());

}  // namespace quillmoor

// A screen of labels under the pulsing selection bar, as the menu and the file list both are: its
// loop, one pass a frame, and the way back to it from a page.
#pragma once

#include <cstdint>

#include "content/content.h"
#include "display/display.h"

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

// The same for a picture that asks for a look of its own (`rows` rows of `columns` cells, 80 or
// more): the look loaded once Enter is up, the page viewer for 80 columns of 16-line characters
// and the wide viewer for any other, then the bar screen rebuilt as above, with the look and the
// rows' layout (offset, start address) back at mode 3's in the retrace that brings `screen`
// back, so that no frame shows either in the other's look.
void visit_picture(const Cell* image, std::uint16_t rows, std::uint8_t columns,
                   const TextLook& look, const Cell* screen, void (*paint_selected)());

}  // namespace quillmoor

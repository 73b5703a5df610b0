// The page viewer: one page on the whole screen, still or smoothly scrolled, until Enter or Esc.
#pragma once

#include <cstdint>

#include "content/content.h"

namespace quillmoor {

// The screen's height in text rows: a page of at most this many rows is shown still.
inline constexpr std::uint8_t SCREEN_ROWS = 25;
// The tallest page: its bottom position, 4,096 x 16 - 400 scanlines, still fits scroll_pos.
inline constexpr std::uint16_t MAX_PAGE_ROWS = 4096;

// Returns only when Enter and Esc are both up. Leaves palette entry 2 at (0, 42, 0), the page on
// the screen and, after a scrolled page, the preset row scan at 0 or 8: the caller restores the
// display it needs. The catalogue's pages have at most 255 rows; an opened file up to
// MAX_PAGE_ROWS, which keeps every scroll position within 16 bits.
void page_view(const Cell* image, std::uint16_t rows);

// Scrolls a page of more than 25 rows; returns as soon as it finds Enter or Esc held.
void scroll_page(const Cell* image, std::uint16_t rows);

// One step of half a text row (8 scanlines), each within one vertical retrace.
void scroll_step_down(const Cell* image);
void scroll_step_up(const Cell* image);

// The scroller's position: image scanlines above the top of the screen, a multiple of 8 from 0 to
// scroll_max. Set afresh on every visit; only the scroller writes them.
extern std::uint16_t scroll_pos;
extern std::uint16_t scroll_max;

// The viewer's variables (and hold_off) as the program image holds them when it is loaded.
void viewer_load();

}  // namespace quillmoor

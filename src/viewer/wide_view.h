// The wide viewer, beside the page viewer: a picture wider than the screen (up to 255 columns) or
// of characters other than 16 lines high, moved over by the VGA's own means. Its rows lie in
// display memory as wide as the picture (the CRT controller's offset); the screen moves across
// them by the start address, a cell at a time, and the attribute controller's pel panning, a dot
// at a time, and down them by the start address, a row at a time, and the preset row scan, a
// scan line at a time.
//
// Keys, tested once a frame as the scroller tests its own:
// - Down, Up held: 8 scan lines a frame down or up (half a row of 16 lines, as the scroller).
// - Right, Left held: one dot a frame to the right or left. Down or Up with Right or Left: both
//   in the same frame.
// - PgDn, PgUp: a screenful (400 scan lines) down or up; Home, End: to the top, to the bottom;
//   8 scan lines a frame, then 7 frames of hold-off, as the scroller moves.
// - Tab: half a screen (40 columns) to the right, a character a frame, then 7 frames of hold-off;
//   from the right edge, back to the left edge.
// - Enter, Esc: the viewer ends, once both are up.
//
// Display memory: the picture's rows `pitch` cells apart (its width, rounded up to an even
// number: the offset register counts pairs of cells). As many rows as display memory holds keep
// their place between frames; the rows a move brings into view are copied in as they come, one
// row for each row the screen moves, and when the view passes the end of display memory the rows
// it shows are copied in again from its start. A screenful needs rows x pitch cells of the 16,384
// display memory holds: every picture of 16-line characters fits, and so do 8-line ones up to 255
// columns; where a screenful does not fit (characters of 1-6 lines on very wide pictures) the
// screen shows the rows memory holds and below them memory's first rows again.
#pragma once

#include <cstdint>

#include "content/content.h"

namespace quillmoor {

inline constexpr std::uint8_t WIDE_MAX_COLUMNS = 255;

// Shows `image` (`rows` rows of `columns` cells, 80 to WIDE_MAX_COLUMNS) in characters of
// `height` scan lines (1-32) and `dots` dots (8 or 9), until Enter or Esc, and returns once both
// are up. The caller has loaded what the characters need (set_look). Leaves palette entry 2 at
// (0, 42, 0) and the CRT controller's offset, start address, preset row scan and the pel panning
// where the view left them: the caller restores the display it needs.
void wide_view(const Cell* image, std::uint16_t rows, std::uint8_t columns, std::uint8_t height,
               std::uint8_t dots);

// The view's position: scan lines above the top of the screen, and dots left of its left edge.
// Set afresh on every visit; only the wide viewer writes them.
extern std::uint32_t wide_pos;
extern std::uint32_t wide_pos_max;
extern std::uint16_t wide_x;
extern std::uint16_t wide_x_max;

// The wide viewer's variables as the program image holds them when it is loaded.
void wide_view_load();

}  // namespace quillmoor

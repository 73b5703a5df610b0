#include "terminal/term_frame.h"

#include "terminal/glyphs.h"

namespace terminal {
namespace {

constexpr int CELL_SCANLINES = 16;

Rgb rgb_of(pc::Rgb6 c) {
  return {widen(c.r), widen(c.g), widen(c.b)};
}

bool cursor_shows(const pc::Snapshot& s) {
  return s.cursor_enabled && s.cursor_start <= s.cursor_end && s.cursor_start < CELL_SCANLINES;
}

}  // namespace

TermFrame compose(const pc::Snapshot& s) {
  TermFrame frame;
  for (std::size_t i = 0; i < frame.palette.size(); ++i) frame.palette[i] = rgb_of(s.colours[i]);
  if (!s.text_mode || !s.display_on) {
    // No picture: the whole screen in the overscan (border) colour, or black without text mode.
    const Rgb fill = s.text_mode ? rgb_of(s.overscan) : Rgb{};
    for (TermCell& cell : frame.cells) cell = {U' ', fill, fill, false};
    return frame;
  }
  const int first_row = s.row_scan >= ROW_SCAN_NEXT_ROW ? 1 : 0;
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const std::size_t at = std::size_t(((row + first_row) * COLUMNS + col) * 2);
      const std::uint8_t code = s.cells[at];
      const std::uint8_t attr = s.cells[at + 1];
      // With blinking on, attribute bit 7 blinks the character and the background has only
      // colours 0-7; with it off, bit 7 selects the bright backgrounds 8-15.
      const int bg_colour = s.blink_enabled ? (attr >> 4) & 0x07 : attr >> 4;
      TermCell cell;
      cell.ch = glyph_code_point(code);
      cell.fg = rgb_of(s.colours[attr & 0x0F]);
      cell.bg = rgb_of(s.colours[std::size_t(bg_colour)]);
      cell.blink = s.blink_enabled && (attr & 0x80) != 0;
      if (cell.blank()) {
        cell.fg = cell.bg;
        cell.blink = false;
      }
      frame.cells[std::size_t(row * COLUMNS + col)] = cell;
    }
  }
  if (cursor_shows(s)) {
    const int row = s.cursor_address / COLUMNS - first_row;
    const int col = s.cursor_address % COLUMNS;
    if (row >= 0 && row < ROWS) frame.cursor = row * COLUMNS + col;
  }
  return frame;
}

}  // namespace terminal

#include "terminal/term_frame.h"

#include "terminal/glyphs.h"

namespace terminal {
namespace {

Rgb rgb_of(pc::Rgb6 c) {
  return {pc::widen6(c.r), pc::widen6(c.g), pc::widen6(c.b)};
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
      TermCell cell;
      cell.ch = glyph_code_point(code);
      cell.fg = rgb_of(s.colours[std::size_t(pc::foreground_of(attr))]);
      cell.bg = rgb_of(s.colours[std::size_t(pc::background_of(s, attr))]);
      cell.blink = pc::blinks(s, attr);
      if (cell.blank()) {
        cell.fg = cell.bg;
        cell.blink = false;
      }
      frame.cells[std::size_t(row * COLUMNS + col)] = cell;
    }
  }
  if (pc::cursor_shape_shown(s)) {
    const int row = s.cursor_address / COLUMNS - first_row;
    const int col = s.cursor_address % COLUMNS;
    if (row >= 0 && row < ROWS) frame.cursor = row * COLUMNS + col;
  }
  return frame;
}

}  // namespace terminal

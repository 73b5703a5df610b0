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
  // Whole rows and whole cells: a preset row scan past half a row shows the next row at the top,
  // a pel panning past half a cell the next cell at the left (term_frame.h).
  const int first_row = s.row_scan * 2 > pc::cell_height(s) ? 1 : 0;
  const int first_col = pc::pel_shift(s) * 2 > pc::cell_width(s) ? 1 : 0;
  thread_local GlyphChoice glyphs;
  const std::array<char32_t, 512>& chosen = glyphs.of(s);
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const std::uint8_t* at = pc::display_cell(s, row + first_row, col + first_col);
      const std::uint8_t code = at[0];
      const std::uint8_t attr = at[1];
      TermCell cell;
      cell.ch = chosen[std::size_t((attr & 0x08) << 5 | code)];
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
    for (int row = 0; row < ROWS && frame.cursor < 0; ++row) {
      const int col = pc::cursor_column(s, row + first_row) - first_col;
      if (col >= 0) frame.cursor = row * COLUMNS + col;
    }
  }
  return frame;
}

}  // namespace terminal

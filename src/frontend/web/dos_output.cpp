/*
 * Plays text onto a copy of the screen, two bytes a cell, moving a row and column that start at
 * the cursor and become the new cursor address.
 */
#include "web/dos_output.h"

#include <algorithm>

namespace web {

pc::Snapshot with_dos_output(pc::Snapshot screen, std::string_view text) {
  constexpr int ROW_BYTES = pc::TEXT_COLUMNS * 2;
  // An address past the screen lands in the last row: 2010 gives row 24, column 10.
  int row = std::min(int(screen.cursor_address) / pc::TEXT_COLUMNS, pc::TEXT_ROWS - 1);
  int col = int(screen.cursor_address) % pc::TEXT_COLUMNS;
  auto new_line = [&] {
    col = 0;
    if (++row < pc::TEXT_ROWS) return;
    row = pc::TEXT_ROWS - 1;
    auto* cells = screen.cells.data();
    std::copy(cells + ROW_BYTES, cells + pc::TEXT_ROWS * ROW_BYTES, cells);
    for (int i = 0; i < pc::TEXT_COLUMNS; ++i) {
      cells[row * ROW_BYTES + 2 * i] = 0x20;
      cells[row * ROW_BYTES + 2 * i + 1] = 0x07;
    }
  };
  for (char c : text) {
    if (c == '\n') {
      new_line();
    } else if (c == '\r') {
      col = 0;
    } else {
      screen.cells[std::size_t(row * ROW_BYTES + 2 * col)] = std::uint8_t(c);
      // Wraps at once, so 80 characters from column 0 followed by LF move down two rows.
      if (++col == pc::TEXT_COLUMNS) new_line();
    }
  }
  screen.cursor_address = std::uint16_t(row * pc::TEXT_COLUMNS + col);
  return screen;
}

}  // namespace web

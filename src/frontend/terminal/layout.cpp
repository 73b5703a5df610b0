/*
 * Decides whether the picture fits, splits the spare rows and columns evenly around it, and builds
 * the notice for smaller terminals.
 */
#include "terminal/layout.h"

#include <algorithm>

namespace terminal {

bool picture_fits(TermSize size) {
  return size.columns >= COLUMNS && size.rows >= ROWS;
}

Placement centred(TermSize size) {
  return {(size.rows - ROWS) / 2, (size.columns - COLUMNS) / 2, size.columns};
}

std::string size_notice(TermSize size, bool synchronized) {
  std::string text = "quillmoor needs 80x25: please make the terminal bigger";
  const int columns = std::max(size.columns, 1);
  if (int(text.size()) > columns) text.resize(std::size_t(columns));
  // A size of 0 counts as 1, and the +1 gives the escape sequence its 1-based position: 60 columns
  // put the 54-character text at column 4.
  const int row = (std::max(size.rows, 1) - 1) / 2 + 1;
  const int col = (columns - int(text.size())) / 2 + 1;
  const std::string notice =
      "\x1b[0m\x1b[2J\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H" + text;
  return synchronized ? "\x1b[?2026h" + notice + "\x1b[?2026l" : notice;
}

}  // namespace terminal

// What changed on the screen between two frames, as the cells a picture must draw again, and
// where those cells lie in the 720x400 (or 640x400) picture. Front ends redraw and send only
// these.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "pc/snapshot.h"
#include "render/picture.h"
#include "render/scale.h"

namespace render {

// The cell positions the rasterizer walks: each text row is fetched as its 80 cells and the one
// after them (which pel panning shifts in at the right edge), and as many rows as the 400 lines
// hold at the character height and preset row scan (26 of mode 3's 16-line rows, up to 400 of
// 1-line rows), and one more.
inline constexpr int CELL_WIDTH = 9;  // the widest character; 8-dot text has 8
inline constexpr int DAMAGE_ROWS = VGA_HEIGHT + 1;
inline constexpr int DAMAGE_COLUMNS = pc::TEXT_COLUMNS + 1;

class Damage {
 public:
  static Damage everything();
  static Damage nothing() { return {}; }

  // Whole picture: every pixel is drawn anew (row scan, panning, start address, offset, font,
  // character size, dot clock or display state changed).
  bool whole() const { return whole_; }
  bool empty() const { return !whole_ && rows_.none(); }
  // Whether the cell at row, column (column 80: the cell panning brings in) is drawn anew.
  bool cell(int row, int column) const {
    return whole_ || cells_[std::size_t(row)][std::size_t(column)];
  }
  // Whether any cell of the row is drawn anew.
  bool row(int row) const { return whole_ || rows_[std::size_t(row)]; }
  void mark(int row, int column) {
    cells_[std::size_t(row)].set(std::size_t(column));
    rows_.set(std::size_t(row));
  }

  // The damaged pixels of a picture drawn from `s`: one rectangle per run of damaged cells along
  // a text row, clipped to the picture; the whole picture as one rectangle when whole.
  std::vector<Rect> areas(const pc::Snapshot& s) const;

 private:
  bool whole_ = false;
  std::array<std::bitset<DAMAGE_COLUMNS>, DAMAGE_ROWS> cells_{};
  std::bitset<DAMAGE_ROWS> rows_;
};

// Where the cell at row, column lies in a picture drawn from `s` (empty when out of sight).
Rect cell_area(const pc::Snapshot& s, int row, int column);

// The rows in which two pictures of one size differ, as runs one rectangle each, the pictures'
// width, from the top down: what a change of the whole picture (a scroll by the preset row scan)
// changed of it, so that only those rows are scaled and sent again.
std::vector<Rect> changed_rows(const Picture& before, const Picture& after);

// What must be drawn again to turn the picture of `shown` into that of `next`: cells whose
// character or attribute changed, cells whose colours changed in the palette or the DAC, the
// cursor's cells when it moves, changes shape or blinks, blinking cells on their blink edges; the
// whole picture when the mode, display state, panning, row scan, start address, offset, font
// plane or character map, character height, dot clock or a mode control bit changed.
Damage damage_between(const pc::Snapshot& shown, const pc::Snapshot& next);

}  // namespace render

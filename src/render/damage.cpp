#include "render/damage.h"

#include <algorithm>

namespace render {
namespace {

// 9-dot text: panning 8 is no shift, 0-7 shift left by 1-8 dots; 9-15 are not defined for 9-dot
// cells and are taken as no shift.
int pan_shift(const pc::Snapshot& s) {
  return s.pan < 8 ? s.pan + 1 : 0;
}

// The row scan counter starts at the preset and moves to the next row after scan line 15; it has
// 5 bits, so a preset of 16-31 runs on to 31 and wraps, and row 0 lasts longer than 16 lines.
int first_row_lead(const pc::Snapshot& s) {
  const int preset = s.row_scan & 0x1F;
  return preset < pc::CHARACTER_SCANLINES ? preset : preset - 32;
}

// The character and attribute the cell position shows: display memory, or past the snapshot the
// blank a mode set leaves.
struct CellCode {
  std::uint8_t ch = 0x20, attr = 0x07;
  friend bool operator==(const CellCode&, const CellCode&) = default;
};
CellCode code_at(const pc::Snapshot& s, int row, int column) {
  const int index = row * pc::TEXT_COLUMNS + column;
  if (index >= pc::SNAPSHOT_ROWS * pc::TEXT_COLUMNS) return {};
  return {s.cells[std::size_t(index) * 2], s.cells[std::size_t(index) * 2 + 1]};
}

bool cursor_drawn(const pc::Snapshot& s) {
  return pc::cursor_shape_shown(s) && pc::cursor_phase_on(s.frame);
}

bool shows_text(const pc::Snapshot& s) {
  return s.text_mode && s.display_on;
}

}  // namespace

Damage Damage::everything() {
  Damage d;
  d.whole_ = true;
  return d;
}

std::vector<Rect> changed_rows(const Picture& before, const Picture& after) {
  std::vector<Rect> out;
  if (before.width != after.width || before.height != after.height) {
    if (after.width > 0 && after.height > 0) out.push_back({0, 0, after.width, after.height});
    return out;
  }
  const std::size_t w = std::size_t(after.width);
  for (int y = 0; y < after.height; ++y) {
    const auto a = before.pixels.begin() + std::ptrdiff_t(std::size_t(y) * w);
    if (std::equal(a, a + std::ptrdiff_t(w),
                   after.pixels.begin() + std::ptrdiff_t(std::size_t(y) * w))) {
      continue;
    }
    if (!out.empty() && out.back().y + out.back().h == y) {
      ++out.back().h;
    } else {
      out.push_back({0, y, after.width, 1});
    }
  }
  return out;
}

Rect cell_area(const pc::Snapshot& s, int row, int column) {
  const int x0 = std::max(0, column * CELL_WIDTH - pan_shift(s));
  const int x1 = std::min(VGA_WIDTH, (column + 1) * CELL_WIDTH - pan_shift(s));
  const int lead = first_row_lead(s);
  const int y0 = row == 0 ? 0 : std::max(0, row * pc::CHARACTER_SCANLINES - lead);
  const int y1 = std::min(VGA_HEIGHT, (row + 1) * pc::CHARACTER_SCANLINES - lead);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Rect> Damage::areas(const pc::Snapshot& s) const {
  if (whole_) return {{0, 0, VGA_WIDTH, VGA_HEIGHT}};
  std::vector<Rect> out;
  for (int row = 0; row < DAMAGE_ROWS; ++row) {
    if (!this->row(row)) continue;
    for (int column = 0; column < DAMAGE_COLUMNS;) {
      if (!cell(row, column)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < DAMAGE_COLUMNS && cell(row, column)) ++column;
      const Rect a = cell_area(s, row, first), b = cell_area(s, row, column - 1);
      if (a.w > 0 && b.w > 0) out.push_back({a.x, a.y, b.x + b.w - a.x, a.h});
    }
  }
  return out;
}

Damage damage_between(const pc::Snapshot& shown, const pc::Snapshot& next) {
  if (shows_text(shown) != shows_text(next) || shown.text_mode != next.text_mode) {
    return Damage::everything();
  }
  if (!next.text_mode) return Damage::nothing();  // black either way
  if (!next.display_on) {
    return shown.overscan == next.overscan ? Damage::nothing() : Damage::everything();
  }
  if (shown.pan != next.pan || shown.row_scan != next.row_scan ||
      shown.blink_enabled != next.blink_enabled || shown.line_graphics != next.line_graphics) {
    return Damage::everything();
  }

  std::bitset<16> colour_changed;
  for (std::size_t c = 0; c < 16; ++c) colour_changed[c] = shown.colours[c] != next.colours[c];
  const bool blink_edge = pc::blink_phase_on(shown.frame) != pc::blink_phase_on(next.frame);
  const bool cursor_was = cursor_drawn(shown), cursor_is = cursor_drawn(next);
  const bool cursor_changed =
      cursor_was != cursor_is || (cursor_is && (shown.cursor_address != next.cursor_address ||
                                                shown.cursor_start != next.cursor_start ||
                                                shown.cursor_end != next.cursor_end));

  // The cursor's cells to draw again, as row * 80 + column (-1: none).
  const int cursor_from = cursor_changed && cursor_was ? shown.cursor_address : -1;
  const int cursor_to = cursor_changed && cursor_is ? next.cursor_address : -1;
  // The cell panning brings in at the right edge shows only while the picture is shifted.
  const int columns = pan_shift(next) != 0 ? DAMAGE_COLUMNS : pc::TEXT_COLUMNS;
  const int cells = pc::SNAPSHOT_ROWS * pc::TEXT_COLUMNS;

  // Whether a cell with this attribute looks different through the colours or the blink phase.
  std::array<bool, 256> restyled{};
  for (int attr = 0; attr < 256; ++attr) {
    const auto a = std::uint8_t(attr);
    restyled[std::size_t(attr)] = colour_changed[std::size_t(pc::foreground_of(a))] ||
                                  colour_changed[std::size_t(pc::background_of(next, a))] ||
                                  (blink_edge && pc::blinks(next, a));
  }

  Damage d;
  for (int row = 0; row < DAMAGE_ROWS; ++row) {
    if (cell_area(next, row, 0).h == 0) continue;  // out of sight
    const int first = row * pc::TEXT_COLUMNS;
    const bool cursor_here = (cursor_from >= first && cursor_from < first + columns) ||
                             (cursor_to >= first && cursor_to < first + columns);
    // A row whose cells are alike, where no colour, blink phase or cursor changed, is done.
    if (colour_changed.none() && !blink_edge && !cursor_here) {
      const int end = std::min(first + columns, cells);
      if (end <= first || std::equal(shown.cells.begin() + first * 2, shown.cells.begin() + end * 2,
                                     next.cells.begin() + first * 2)) {
        continue;
      }
    }
    // Cells inside the snapshot are compared in place; the one past its end is the blank.
    const int inside = std::clamp(cells - first, 0, columns);
    const std::uint8_t* old_cell = shown.cells.data() + std::size_t(first) * 2;
    const std::uint8_t* new_cell = next.cells.data() + std::size_t(first) * 2;
    for (int column = 0; column < inside; ++column, old_cell += 2, new_cell += 2) {
      const int at = first + column;
      const bool cursor_cell =
          cursor_here && column < pc::TEXT_COLUMNS && (at == cursor_from || at == cursor_to);
      if (old_cell[0] != new_cell[0] || old_cell[1] != new_cell[1] || cursor_cell ||
          restyled[new_cell[1]]) {
        d.mark(row, column);
      }
    }
    for (int column = inside; column < columns; ++column) {
      const CellCode was = code_at(shown, row, column), is = code_at(next, row, column);
      const int at = first + column;
      // The cursor is drawn only in a row's own 80 cells, never in the one panning brings in.
      const bool cursor_cell = column < pc::TEXT_COLUMNS && (at == cursor_from || at == cursor_to);
      if (was != is || cursor_cell || restyled[is.attr]) {
        d.mark(row, column);
      }
    }
  }
  return d;
}

}  // namespace render

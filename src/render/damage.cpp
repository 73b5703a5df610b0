#include "render/damage.h"

#include <algorithm>

namespace render {
namespace {

bool cursor_drawn(const pc::Snapshot& s) {
  return pc::cursor_shape_shown(s) && pc::cursor_phase_on(s.frame);
}

bool shows_text(const pc::Snapshot& s) {
  return s.text_mode && s.display_on;
}

// Whether the two frames lay their cells out differently on the screen, or draw them with other
// glyphs: then every pixel may have moved or changed.
bool layout_changed(const pc::Snapshot& a, const pc::Snapshot& b) {
  return a.pan != b.pan || a.row_scan != b.row_scan || a.blink_enabled != b.blink_enabled ||
         a.line_graphics != b.line_graphics || a.start_address != b.start_address ||
         a.offset != b.offset || pc::cell_height(a) != pc::cell_height(b) ||
         a.dots_per_character != b.dots_per_character || a.dot_clock_hz != b.dot_clock_hz ||
         a.font != b.font || a.font_generation != b.font_generation || a.font_a != b.font_a ||
         a.font_b != b.font_b;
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
  const int dots = pc::cell_width(s), height = pc::cell_height(s);
  const int x0 = std::max(0, column * dots - pc::pel_shift(s));
  const int x1 = std::min(pc::picture_width(s), (column + 1) * dots - pc::pel_shift(s));
  const int lead = pc::first_row_lead(s);
  const int y0 = row == 0 ? 0 : std::max(0, row * height - lead);
  const int y1 = std::min(VGA_HEIGHT, (row + 1) * height - lead);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Rect> Damage::areas(const pc::Snapshot& s) const {
  if (whole_) return {{0, 0, pc::picture_width(s), VGA_HEIGHT}};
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
  if (shows_text(shown) != shows_text(next) || shown.text_mode != next.text_mode ||
      pc::picture_width(shown) != pc::picture_width(next)) {
    return Damage::everything();
  }
  if (!next.text_mode) return Damage::nothing();  // black either way
  if (!next.display_on) {
    return shown.overscan == next.overscan ? Damage::nothing() : Damage::everything();
  }
  if (layout_changed(shown, next)) return Damage::everything();

  std::bitset<16> colour_changed;
  for (std::size_t c = 0; c < 16; ++c) colour_changed[c] = shown.colours[c] != next.colours[c];
  const bool blink_edge = pc::blink_phase_on(shown.frame) != pc::blink_phase_on(next.frame);
  const bool cursor_was = cursor_drawn(shown), cursor_is = cursor_drawn(next);
  const bool cursor_changed =
      cursor_was != cursor_is || (cursor_is && (shown.cursor_address != next.cursor_address ||
                                                shown.cursor_start != next.cursor_start ||
                                                shown.cursor_end != next.cursor_end));
  // The cell panning brings in at the right edge shows only while the picture is shifted.
  const int columns = pc::pel_shift(next) != 0 ? DAMAGE_COLUMNS : pc::TEXT_COLUMNS;

  // Whether a cell with this attribute looks different through the colours or the blink phase.
  std::array<bool, 256> restyled{};
  for (int attr = 0; attr < 256; ++attr) {
    const auto a = std::uint8_t(attr);
    restyled[std::size_t(attr)] = colour_changed[std::size_t(pc::foreground_of(a))] ||
                                  colour_changed[std::size_t(pc::background_of(next, a))] ||
                                  (blink_edge && pc::blinks(next, a));
  }

  // Both frames lay out their rows alike here: a row starts at the same address in each.
  Damage d;
  for (int row = 0; row < DAMAGE_ROWS; ++row) {
    if (cell_area(next, row, 0).h == 0) break;  // this row and all after it out of sight
    // The cursor is drawn only in a row's own 80 cells, never in the one panning brings in.
    const int cursor_from = cursor_changed && cursor_was ? pc::cursor_column(shown, row) : -1;
    const int cursor_to = cursor_changed && cursor_is ? pc::cursor_column(next, row) : -1;
    const int start = pc::row_address(next, row);
    const bool contiguous = start + columns <= pc::MEMORY_CELLS;
    // A row whose cells are alike, where no colour, blink phase or cursor changed, is done.
    if (colour_changed.none() && !blink_edge && cursor_from < 0 && cursor_to < 0 && contiguous &&
        std::equal(shown.cells.begin() + start * 2, shown.cells.begin() + (start + columns) * 2,
                   next.cells.begin() + start * 2)) {
      continue;
    }
    for (int column = 0; column < columns; ++column) {
      const std::uint8_t* was = pc::display_cell(shown, row, column);
      const std::uint8_t* is = pc::display_cell(next, row, column);
      if (was[0] != is[0] || was[1] != is[1] || column == cursor_from || column == cursor_to ||
          restyled[is[1]]) {
        d.mark(row, column);
      }
    }
  }
  return d;
}

}  // namespace render

#include "render/rasterizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace render {
namespace {

// Each scanline is built from the 80 cells of its row and the one after them, which pel
// panning shifts in at the right edge (the next row's first cell in display memory).
constexpr int CELLS_FETCHED = pc::TEXT_COLUMNS + 1;
constexpr int FETCHED_WIDTH = CELLS_FETCHED * CELL_WIDTH;
constexpr int LAST_ROW_SCAN = pc::CHARACTER_SCANLINES - 1;  // maximum scan line register: 15

// One cell as the attribute controller sees it for a whole text row.
struct CellInk {
  const std::uint8_t* glyph;  // the character's 16 rows; blank rows while a blink hides it
  std::uint32_t fg, bg;
  unsigned ninth_bit;  // 1 where the 9th dot repeats the 8th (line graphics), else 0
};

const std::uint8_t BLANK_GLYPH[GLYPH_ROWS] = {};

// For each glyph row byte, its 8 dots as all-ones or all-zero pixel masks, leftmost first: a
// cell's row then costs one table row and a few vector operations, no branches.
struct DotMasks {
  alignas(32) std::uint32_t dot[8];
};
constexpr std::array<DotMasks, 256> make_dot_masks() {
  std::array<DotMasks, 256> t{};
  for (unsigned g = 0; g < 256; ++g) {
    for (int i = 0; i < 8; ++i) t[g].dot[i] = (g >> (7 - i)) & 1u ? ~0u : 0u;
  }
  return t;
}
constexpr std::array<DotMasks, 256> DOT_MASKS = make_dot_masks();

// The 9 dots of a cell on one scanline: the glyph row's 8 and the 9th.
inline void put_dots(std::uint32_t* __restrict dst, unsigned row, bool ninth_on, std::uint32_t fg,
                     std::uint32_t bg) {
  std::uint32_t mask[8];
  std::memcpy(mask, DOT_MASKS[row].dot, sizeof mask);
  const std::uint32_t diff = fg ^ bg;
  std::uint32_t px[8];
  for (int i = 0; i < 8; ++i) px[i] = bg ^ (diff & mask[i]);
  std::memcpy(dst, px, sizeof px);
  dst[8] = ninth_on ? fg : bg;
}

}  // namespace

bool same_picture(const pc::Snapshot& a, const pc::Snapshot& b) {
  return damage_between(a, b).empty();
}

void Rasterizer::draw(const pc::Snapshot& s,
                      std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out) const {
  draw(s, out, Damage::everything());
}

void Rasterizer::draw(const pc::Snapshot& s, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out,
                      const Damage& damage) const {
  if (damage.empty()) return;
  if (!s.text_mode) {
    std::fill(out.begin(), out.end(), 0u);
    return;
  }
  if (!s.display_on) {
    std::fill(out.begin(), out.end(), colour_of(s.overscan));
    return;
  }
  std::array<std::uint32_t, 16> colours;
  for (int c = 0; c < 16; ++c) colours[std::size_t(c)] = colour_of(s.colours[std::size_t(c)]);

  const bool blink_on = pc::blink_phase_on(s.frame);
  const bool cursor_shown = pc::cursor_shape_shown(s) && pc::cursor_phase_on(s.frame);
  // 9-dot text: panning 8 is no shift, 0-7 shift left by 1-8 dots; 9-15 are not defined for
  // 9-dot cells and are taken as no shift.
  const int shift = s.pan < 8 ? s.pan + 1 : 0;
  const bool whole = damage.whole();

  std::array<CellInk, CELLS_FETCHED> ink;
  std::array<bool, CELLS_FETCHED> redrawn;
  bool row_redrawn = false;
  std::array<std::uint32_t, FETCHED_WIDTH> line;
  int cursor_col = -1;

  auto load_row = [&](int row) {
    cursor_col = -1;
    if (cursor_shown && s.cursor_address / pc::TEXT_COLUMNS == row) {
      cursor_col = s.cursor_address % pc::TEXT_COLUMNS;
    }
    row_redrawn = damage.row(row);
    for (int col = 0; col < CELLS_FETCHED && row_redrawn; ++col) {
      redrawn[std::size_t(col)] = damage.cell(row, col);
    }
    for (int col = 0; col < CELLS_FETCHED && row_redrawn; ++col) {
      if (!redrawn[std::size_t(col)]) continue;
      const int index = row * pc::TEXT_COLUMNS + col;
      std::uint8_t ch = 0x20, attr = 0x07;  // past the snapshot: the blank a mode set leaves
      if (index < pc::SNAPSHOT_ROWS * pc::TEXT_COLUMNS) {
        ch = s.cells[std::size_t(index) * 2];
        attr = s.cells[std::size_t(index) * 2 + 1];
      }
      const bool hidden = pc::blinks(s, attr) && !blink_on;
      CellInk& c = ink[std::size_t(col)];
      c.glyph = hidden ? BLANK_GLYPH : font_.data() + std::size_t(ch) * GLYPH_ROWS;
      c.fg = colours[std::size_t(pc::foreground_of(attr))];
      c.bg = colours[std::size_t(pc::background_of(s, attr))];
      c.ninth_bit = s.line_graphics && (ch & 0xE0) == 0xC0 ? 1u : 0u;
    }
  };

  // The row scan counter starts at the preset row scan and moves to the next row after scan line
  // 15; it has 5 bits, so a preset above 15 runs on to 31 and wraps before row 0 ends. Scan lines
  // 16-31 of a glyph are blank.
  int row = 0;
  unsigned scan = s.row_scan & 0x1F;
  load_row(row);
  for (int y = 0; y < VGA_HEIGHT; ++y) {
    if (row_redrawn) {
      std::uint32_t* screen_line = out.data() + std::size_t(y) * VGA_WIDTH;
      std::uint32_t* dst = shift == 0 ? screen_line : line.data();
      const int cells = shift == 0 ? pc::TEXT_COLUMNS : CELLS_FETCHED;
      const bool cursor_line = cursor_col >= 0 && scan >= s.cursor_start && scan <= s.cursor_end;
      for (int col = 0; col < cells; ++col) {
        if (!redrawn[std::size_t(col)]) continue;
        const CellInk& c = ink[std::size_t(col)];
        const unsigned row_dots = scan <= LAST_ROW_SCAN ? c.glyph[scan] : 0u;
        put_dots(dst + col * CELL_WIDTH, row_dots, (row_dots & c.ninth_bit) != 0, c.fg, c.bg);
      }
      if (cursor_line && cursor_col < cells && redrawn[std::size_t(cursor_col)]) {
        const CellInk& c = ink[std::size_t(cursor_col)];
        put_dots(dst + cursor_col * CELL_WIDTH, 0xFF, true, c.fg, c.bg);
      }
      if (shift != 0 && whole) {
        std::memcpy(screen_line, line.data() + shift, VGA_WIDTH * sizeof(std::uint32_t));
      } else if (shift != 0) {
        for (int col = 0; col < cells; ++col) {
          if (!redrawn[std::size_t(col)]) continue;
          const int from = std::max(col * CELL_WIDTH, shift);
          const int to = std::min((col + 1) * CELL_WIDTH, VGA_WIDTH + shift);
          if (to > from) {
            std::memcpy(screen_line + (from - shift), line.data() + from,
                        std::size_t(to - from) * sizeof(std::uint32_t));
          }
        }
      }
    }
    if (scan == LAST_ROW_SCAN) {
      scan = 0;
      if (++row < pc::SNAPSHOT_ROWS + 1) load_row(row);
    } else {
      scan = (scan + 1) & 0x1F;
    }
  }
}

void Rasterizer::draw(const pc::Snapshot& frame, Picture& out, const Damage& damage) const {
  draw(frame,
       std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT>(out.pixels.data(), out.pixels.size()),
       damage);
}

Picture Rasterizer::draw(const pc::Snapshot& frame) const {
  Picture p(VGA_WIDTH, VGA_HEIGHT);
  draw(frame, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT>(p.pixels.data(), p.pixels.size()));
  return p;
}

Picture Rasterizer::draw_rows(const pc::Snapshot& display,
                              std::span<const std::uint8_t> cells) const {
  constexpr std::size_t ROW_BYTES = pc::TEXT_COLUMNS * 2;
  const int rows = int(cells.size() / ROW_BYTES);
  Picture out(VGA_WIDTH, rows * GLYPH_ROWS);
  // A screenful at a time through the frame drawing itself, so every row comes out exactly as a
  // screen showing it would draw it.
  pc::Snapshot screen = display;
  screen.text_mode = true;
  screen.display_on = true;
  screen.pan = 8;
  screen.row_scan = 0;
  screen.cursor_enabled = false;
  std::vector<std::uint32_t> frame(std::size_t(VGA_WIDTH) * VGA_HEIGHT);
  for (int top = 0; top < rows; top += pc::TEXT_ROWS) {
    const int shown = std::min(pc::TEXT_ROWS, rows - top);
    const std::size_t first = std::size_t(top) * ROW_BYTES;
    const std::size_t count = std::min(cells.size() - first, screen.cells.size());
    std::fill(screen.cells.begin(), screen.cells.end(), std::uint8_t(0));
    std::copy_n(cells.begin() + std::ptrdiff_t(first), count, screen.cells.begin());
    draw(screen, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT>(frame.data(), frame.size()));
    std::copy_n(frame.begin(), std::size_t(shown) * GLYPH_ROWS * VGA_WIDTH,
                out.pixels.begin() + std::ptrdiff_t(std::size_t(top) * GLYPH_ROWS * VGA_WIDTH));
  }
  return out;
}

}  // namespace render

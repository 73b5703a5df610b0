#include "render/rasterizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace render {
namespace {

// Each scanline is built from the 80 cells of its row and the one after them, which pel
// panning shifts in at the right edge (the next cell in display memory).
constexpr int CELLS_FETCHED = pc::TEXT_COLUMNS + 1;
constexpr int FETCHED_WIDTH = CELLS_FETCHED * CELL_WIDTH;

// One cell as the attribute controller sees it for a whole text row.
struct CellInk {
  const std::uint8_t* glyph;  // the character's 32 lines in plane 2; blank while a blink hides it
  std::uint32_t fg, bg;
  unsigned ninth_bit;  // 1 where the 9th dot repeats the 8th (line graphics), else 0
};

const std::uint8_t BLANK_GLYPH[pc::GLYPH_BYTES] = {};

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

// The dots of a cell on one scanline: the glyph row's 8, and in 9-dot text the 9th.
template <int DOTS>
inline void put_dots(std::uint32_t* __restrict dst, unsigned row, bool ninth_on, std::uint32_t fg,
                     std::uint32_t bg) {
  std::uint32_t mask[8];
  std::memcpy(mask, DOT_MASKS[row].dot, sizeof mask);
  const std::uint32_t diff = fg ^ bg;
  std::uint32_t px[8];
  for (int i = 0; i < 8; ++i) px[i] = bg ^ (diff & mask[i]);
  std::memcpy(dst, px, sizeof px);
  if constexpr (DOTS == 9) dst[8] = ninth_on ? fg : bg;
}

// A font of 16-line glyphs as character map 0 of a font plane: each glyph in the first half of
// its 32-byte slot, the other half blank.
std::shared_ptr<const pc::FontPlane> plane_of(Font font) {
  auto plane = std::make_shared<pc::FontPlane>();
  for (int code = 0; code < 256; ++code) {
    std::memcpy(plane->data() + std::size_t(code) * pc::GLYPH_BYTES,
                font.data() + std::size_t(code) * GLYPH_ROWS, GLYPH_ROWS);
  }
  return plane;
}

template <int DOTS>
void draw_text(const pc::Snapshot& s, const pc::FontPlane& plane, std::uint16_t font_a,
               std::uint16_t font_b, std::uint32_t* out, const Damage& damage) {
  constexpr int WIDTH = pc::TEXT_COLUMNS * DOTS;
  std::array<std::uint32_t, 16> colours;
  for (int c = 0; c < 16; ++c) colours[std::size_t(c)] = colour_of(s.colours[std::size_t(c)]);

  const bool blink_on = pc::blink_phase_on(s.frame);
  const bool cursor_shown = pc::cursor_shape_shown(s) && pc::cursor_phase_on(s.frame);
  const int shift = pc::pel_shift(s);
  const bool whole = damage.whole();
  const unsigned max_scan = unsigned(pc::cell_height(s) - 1);

  std::array<CellInk, CELLS_FETCHED> ink;
  std::array<bool, CELLS_FETCHED> redrawn;
  bool row_redrawn = false;
  std::array<std::uint32_t, FETCHED_WIDTH> line;
  int cursor_col = -1;

  auto load_row = [&](int row) {
    cursor_col = cursor_shown ? pc::cursor_column(s, row) : -1;
    row_redrawn = damage.row(row);
    for (int col = 0; col < CELLS_FETCHED && row_redrawn; ++col) {
      redrawn[std::size_t(col)] = damage.cell(row, col);
    }
    for (int col = 0; col < CELLS_FETCHED && row_redrawn; ++col) {
      if (!redrawn[std::size_t(col)]) continue;
      const std::uint8_t* cell = pc::display_cell(s, row, col);
      const std::uint8_t ch = cell[0], attr = cell[1];
      const bool hidden = pc::blinks(s, attr) && !blink_on;
      CellInk& c = ink[std::size_t(col)];
      // Attribute bit 3 picks character map A or B (alike unless the program set them apart).
      const std::size_t map = (attr & 0x08) ? font_a : font_b;
      c.glyph = hidden ? BLANK_GLYPH : plane.data() + map + std::size_t(ch) * pc::GLYPH_BYTES;
      c.fg = colours[std::size_t(pc::foreground_of(attr))];
      c.bg = colours[std::size_t(pc::background_of(s, attr))];
      c.ninth_bit = DOTS == 9 && s.line_graphics && (ch & 0xE0) == 0xC0 ? 1u : 0u;
    }
  };

  // The row scan counter starts at the preset row scan and moves to the next row after the
  // maximum scan line; it has 5 bits, so a preset past the maximum runs on to 31 and wraps
  // before row 0 ends. Each line of a glyph is its own byte of the 32 in plane 2.
  int row = 0;
  unsigned scan = s.row_scan & 0x1F;
  load_row(row);
  for (int y = 0; y < VGA_HEIGHT; ++y) {
    if (row_redrawn) {
      std::uint32_t* screen_line = out + std::size_t(y) * WIDTH;
      std::uint32_t* dst = shift == 0 ? screen_line : line.data();
      const int cells = shift == 0 ? pc::TEXT_COLUMNS : CELLS_FETCHED;
      const bool cursor_line = cursor_col >= 0 && scan >= s.cursor_start && scan <= s.cursor_end;
      for (int col = 0; col < cells; ++col) {
        if (!redrawn[std::size_t(col)]) continue;
        const CellInk& c = ink[std::size_t(col)];
        const unsigned row_dots = c.glyph[scan];
        put_dots<DOTS>(dst + col * DOTS, row_dots, (row_dots & c.ninth_bit) != 0, c.fg, c.bg);
      }
      if (cursor_line && redrawn[std::size_t(cursor_col)]) {
        const CellInk& c = ink[std::size_t(cursor_col)];
        put_dots<DOTS>(dst + cursor_col * DOTS, 0xFF, true, c.fg, c.bg);
      }
      if (shift != 0 && whole) {
        std::memcpy(screen_line, line.data() + shift, WIDTH * sizeof(std::uint32_t));
      } else if (shift != 0) {
        for (int col = 0; col < cells; ++col) {
          if (!redrawn[std::size_t(col)]) continue;
          const int from = std::max(col * DOTS, shift);
          const int to = std::min((col + 1) * DOTS, WIDTH + shift);
          if (to > from) {
            std::memcpy(screen_line + (from - shift), line.data() + from,
                        std::size_t(to - from) * sizeof(std::uint32_t));
          }
        }
      }
    }
    if (scan == max_scan) {
      scan = 0;
      if (++row < DAMAGE_ROWS) load_row(row);
    } else {
      scan = (scan + 1) & 0x1F;
    }
  }
}

}  // namespace

Rasterizer::Rasterizer(Font font) : font_(plane_of(font)) {}

bool same_picture(const pc::Snapshot& a, const pc::Snapshot& b) {
  return damage_between(a, b).empty();
}

void Rasterizer::draw_into(const pc::Snapshot& s, std::uint32_t* out, const Damage& damage) const {
  if (damage.empty()) return;
  const std::size_t pixels = std::size_t(pc::picture_width(s)) * VGA_HEIGHT;
  if (!s.text_mode) {
    std::fill(out, out + pixels, 0u);
    return;
  }
  if (!s.display_on) {
    std::fill(out, out + pixels, colour_of(s.overscan));
    return;
  }
  // A snapshot made by hand has no font plane: it is drawn in the rasterizer's own font.
  const pc::FontPlane& plane = s.font ? *s.font : *font_;
  const std::uint16_t a = s.font ? s.font_a : 0, b = s.font ? s.font_b : 0;
  if (pc::cell_width(s) == 8) {
    draw_text<8>(s, plane, a, b, out, damage);
  } else {
    draw_text<9>(s, plane, a, b, out, damage);
  }
}

void Rasterizer::draw(const pc::Snapshot& s,
                      std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out) const {
  draw_into(s, out.data(), Damage::everything());
}

void Rasterizer::draw(const pc::Snapshot& s, std::span<std::uint32_t, VGA_WIDTH * VGA_HEIGHT> out,
                      const Damage& damage) const {
  draw_into(s, out.data(), damage);
}

void Rasterizer::draw(const pc::Snapshot& frame, Picture& out, const Damage& damage) const {
  const int width = pc::picture_width(frame);
  if (out.width != width || out.height != VGA_HEIGHT) {
    out = Picture(width, VGA_HEIGHT);
    draw_into(frame, out.pixels.data(), Damage::everything());
    return;
  }
  draw_into(frame, out.pixels.data(), damage);
}

Picture Rasterizer::draw(const pc::Snapshot& frame) const {
  Picture p(pc::picture_width(frame), VGA_HEIGHT);
  draw_into(frame, p.pixels.data(), Damage::everything());
  return p;
}

}  // namespace render

#include "terminal/encoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "terminal/glyphs.h"

namespace terminal {
namespace {

// A cell the terminal shows but we do not know: it equals no real cell, so it is always redrawn.
constexpr TermCell UNKNOWN{char32_t(0xFFFFFFFF), {}, {}, false};

constexpr char BEGIN_UPDATE[] = "\x1b[?2026h";  // synchronized output: hold the screen
constexpr char END_UPDATE[] = "\x1b[?2026l";    // ... and show the whole frame at once
constexpr char RESET_PEN[] = "\x1b[0m";
constexpr char CLEAR_SCREEN[] = "\x1b[2J";
constexpr char SHOW_CURSOR[] = "\x1b[?25h";
constexpr char HIDE_CURSOR[] = "\x1b[?25l";
constexpr char INDEX[] = "\033D";          // down a line; at the bottom margin, scroll up
constexpr char REVERSE_INDEX[] = "\033M";  // up a line; at the top margin, scroll down

// What a scroll costs beyond the cells it redraws (region set, scroll, region reset, pen reset),
// counted in cells, the unit of best_row_shift.
constexpr int SCROLL_OVERHEAD_CELLS = 12;

// The VGA's 16 colours in mode 3 (its DAC's 0, 21, 42 and 63 seen as 8-bit values; brown has
// half green).
constexpr std::uint8_t STANDARD_COLOURS[PALETTE_SIZE][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

// The six levels of the 256-colour cube (entries 16-231) and the grey ramp (232-255).
constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

void append_hex_digit(int v, std::string& out) {
  out += "0123456789abcdef"[v & 0x0F];
}

void append_number(int n, std::string& out) {
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

int utf8_length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

int nearest_cube_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(CUBE_LEVELS[std::size_t(i)] - v) < std::abs(CUBE_LEVELS[std::size_t(best)] - v))
      best = i;
  return best;
}

int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// A cell is its bytes (term_frame.h): a row compares as one block.
bool rows_equal(const std::array<TermCell, CELLS>& a, int row_a,
                const std::array<TermCell, CELLS>& b, int row_b) {
  return std::memcmp(a.data() + row_a * COLUMNS, b.data() + row_b * COLUMNS,
                     COLUMNS * sizeof(TermCell)) == 0;
}

int differing_cells(const std::array<TermCell, CELLS>& a, const std::array<TermCell, CELLS>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The shown rows after the terminal scrolled them by `shift` (positive: up); the rows it brings
// in are unknown.
std::array<TermCell, CELLS> shifted(const std::array<TermCell, CELLS>& shown, int shift) {
  std::array<TermCell, CELLS> out;
  for (int row = 0; row < ROWS; ++row) {
    const int from = row + shift;
    for (int col = 0; col < COLUMNS; ++col)
      out[std::size_t(row * COLUMNS + col)] =
          from >= 0 && from < ROWS ? shown[std::size_t(from * COLUMNS + col)] : UNKNOWN;
  }
  return out;
}

// The colour number (0-15) whose standard value is `c`; `c` is always one of them here.
std::uint8_t standard_colour_of(Rgb c) {
  for (std::uint8_t i = 0; i < PALETTE_SIZE; ++i)
    if (standard_value(i) == c) return i;
  return 0;
}

}  // namespace

Rgb standard_value(std::uint8_t colour) {
  const auto& v = STANDARD_COLOURS[colour & 0x0F];
  return {v[0], v[1], v[2]};
}

std::uint8_t nearest_standard(Rgb c, int count) {
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < count; ++i)
    if (distance(standard_value(i), c) < distance(standard_value(best), c)) best = i;
  return best;
}

Rgb indexed_value(std::uint8_t index) {
  if (index >= 232) {
    const auto v = std::uint8_t(8 + 10 * (index - 232));
    return {v, v, v};
  }
  if (index < 16) return {};  // theme colours: not used
  const int i = index - 16;
  return {std::uint8_t(CUBE_LEVELS[std::size_t(i / 36)]),
          std::uint8_t(CUBE_LEVELS[std::size_t(i / 6 % 6)]),
          std::uint8_t(CUBE_LEVELS[std::size_t(i % 6)])};
}

std::uint8_t nearest_indexed(Rgb c) {
  const auto cube = std::uint8_t(16 + 36 * nearest_cube_level(c.r) + 6 * nearest_cube_level(c.g) +
                                 nearest_cube_level(c.b));
  const int mean = (c.r + c.g + c.b) / 3;
  const int step = std::clamp((mean - 3) / 10, 0, 23);
  const auto grey = std::uint8_t(232 + step);
  // The neighbouring grey step may be closer.
  const auto grey_up = std::uint8_t(std::min(255, grey + 1));
  std::uint8_t best = cube;
  for (std::uint8_t candidate : {grey, grey_up})
    if (distance(indexed_value(candidate), c) < distance(indexed_value(best), c)) best = candidate;
  return best;
}

void append_utf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

int best_row_shift(const std::array<TermCell, CELLS>& shown,
                   const std::array<TermCell, CELLS>& next) {
  std::array<bool, ROWS> row_same{};
  int rows_changed = 0;
  for (int row = 0; row < ROWS; ++row) {
    row_same[std::size_t(row)] = rows_equal(next, row, shown, row);
    rows_changed += !row_same[std::size_t(row)];
  }
  if (rows_changed < 2) return 0;  // a scroll redraws at least one row: it cannot pay
  int best_shift = 0, best_matches = 0;
  for (int shift = -(ROWS - 1); shift <= ROWS - 1; ++shift) {
    if (shift == 0) continue;
    int matches = 0;
    for (int row = 0; row < ROWS; ++row) {
      const int from = row + shift;
      if (from >= 0 && from < ROWS && !row_same[std::size_t(row)] &&
          rows_equal(next, row, shown, from))
        ++matches;
    }
    if (matches > best_matches) {
      best_matches = matches;
      best_shift = shift;
    }
  }
  if (best_shift == 0) return 0;
  const int without = differing_cells(shown, next);
  const int with = differing_cells(shifted(shown, best_shift), next) + SCROLL_OVERHEAD_CELLS;
  return with < without ? best_shift : 0;
}

void FrameEncoder::set_placement(Placement placement) {
  if (placement != placement_) {
    placement_ = placement;
    valid_ = false;
  }
}

void FrameEncoder::append_colour(bool foreground, Rgb c, std::string& out) const {
  if (output_.colours == ColourDepth::sixteen || output_.colours == ColourDepth::eight) {
    // Cells hold the standard value of the colour number they are drawn in (see quantize).
    const std::uint8_t ansi = ansi_colour(standard_colour_of(c));
    if (ansi < 8)
      append_number((foreground ? 30 : 40) + ansi, out);
    else if (output_.colours == ColourDepth::sixteen)
      append_number((foreground ? 90 : 100) + ansi - 8, out);
    else
      append_number((foreground ? 30 : 40) + ansi - 8, out);  // brightness as bold: set_pen
    return;
  }
  out += foreground ? "38;" : "48;";
  if (output_.colours == ColourDepth::indexed) {
    out += "5;";
    append_number(nearest_indexed(c), out);
    return;
  }
  out += "2;";
  append_number(c.r, out);
  out += ';';
  append_number(c.g, out);
  out += ';';
  append_number(c.b, out);
}

void FrameEncoder::set_pen(const TermCell& cell, std::string& out) {
  const bool need_reset = !pen_.known;
  if (need_reset) pen_ = {true, std::nullopt, std::nullopt, false};
  const bool need_bg = pen_.bg != cell.bg;
  // A blank shows neither its foreground nor blinking, whatever the pen holds.
  const bool need_fg = !cell.blank() && pen_.fg != cell.fg;
  const bool need_blink = !cell.blank() && pen_.blink != cell.blink;
  if (!need_reset && !need_bg && !need_fg && !need_blink) return;
  out += "\x1b[";
  bool first = true;
  const auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (need_reset) {
    separate();
    out += '0';
  }
  if (need_blink) {
    separate();
    out += cell.blink ? "5" : "25";
    pen_.blink = cell.blink;
  }
  if (need_fg && output_.colours == ColourDepth::eight) {
    // Eight colours: the bright foregrounds are the bold ones (on the Linux console, bold is
    // attribute bit 3).
    const bool bright = standard_colour_of(cell.fg) >= 8;
    const bool was_bright = pen_.fg && standard_colour_of(*pen_.fg) >= 8;
    if (bright != was_bright) {
      separate();
      out += bright ? "1" : "22";
    }
  }
  if (need_fg) {
    separate();
    append_colour(true, cell.fg, out);
    pen_.fg = cell.fg;
  }
  if (need_bg) {
    separate();
    append_colour(false, cell.bg, out);
    pen_.bg = cell.bg;
  }
  out += 'm';
}

bool FrameEncoder::prints_as_is(const TermCell& cell) const {
  if (cell == UNKNOWN || !pen_.known || pen_.bg != cell.bg) return false;
  return cell.blank() || (pen_.fg == cell.fg && pen_.blink == cell.blink);
}

void FrameEncoder::move_to(int row, int col, std::string& out) {
  if (cursor_known_ && cursor_row_ == row) {
    if (cursor_col_ == col) return;
    if (col > cursor_col_) {
      // Forward on the same row: print the cells in between again if that is shorter than the
      // move and needs no colour change.
      const int gap = col - cursor_col_;
      const int move_cost = gap == 1 ? 3 : 3 + (gap < 10 ? 1 : 2);
      int reprint_cost = 0;
      for (int c = cursor_col_; c < col && reprint_cost <= move_cost; ++c) {
        const TermCell& cell = shown_[std::size_t(row * COLUMNS + c)];
        reprint_cost = prints_as_is(cell) ? reprint_cost + utf8_length(cell.ch) : move_cost + 1;
      }
      if (reprint_cost <= move_cost) {
        for (int c = cursor_col_; c < col; ++c)
          append_utf8(shown_[std::size_t(row * COLUMNS + c)].ch, out);
      } else {
        out += "\x1b[";
        if (gap > 1) append_number(gap, out);
        out += 'C';
      }
      cursor_col_ = col;
      return;
    }
  }
  out += "\x1b[";
  append_number(placement_.top + row + 1, out);
  if (placement_.left + col > 0) {
    out += ';';
    append_number(placement_.left + col + 1, out);
  }
  out += 'H';
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_col_ = col;
}

void FrameEncoder::put(int row, int col, const TermCell& cell, std::string& out) {
  move_to(row, col, out);
  set_pen(cell, out);
  append_utf8(cell.ch, out);
  shown_[std::size_t(row * COLUMNS + col)] = cell;
  // With line wrap off the cursor stays put at the terminal's last column; terminals differ in
  // what they do there, so it is taken as unknown.
  if (placement_.left + col + 1 >= placement_.terminal_columns)
    cursor_known_ = false;
  else
    cursor_col_ = col + 1;
}

void FrameEncoder::scroll(int shift, std::string& out) {
  const int lines = shift > 0 ? shift : -shift;
  // The rows scrolled in take the pen's background: reset it so they stay in the terminal's
  // default, as the margins around the picture are.
  out += RESET_PEN;
  pen_ = {true, std::nullopt, std::nullopt, false};
  out += "\x1b[";
  append_number(placement_.top + 1, out);
  out += ';';
  append_number(placement_.top + ROWS, out);
  out += 'r';  // scroll region: the picture's rows
  if (output_.scroll == ScrollMethod::index) {
    // Index at the region's bottom moves its rows up, reverse index at its top moves them down.
    out += "\x1b[";
    append_number(placement_.top + (shift > 0 ? ROWS : 1), out);
    out += 'H';
    for (int i = 0; i < lines; ++i) out += shift > 0 ? INDEX : REVERSE_INDEX;
  } else {
    out += "\x1b[";
    if (lines > 1) append_number(lines, out);
    out += shift > 0 ? 'S' : 'T';  // scroll up / down
  }
  out += "\x1b[r";  // region back to the whole screen (this homes the cursor)
  cursor_known_ = false;
  shown_ = shifted(shown_, shift);
}

TermFrame FrameEncoder::quantize(const TermFrame& next) const {
  TermFrame q = next;
  const int backgrounds = output_.colours == ColourDepth::eight ? 8 : PALETTE_SIZE;
  if (output_.console_palette) {
    // The palette holds the frame's colours exactly: a cell names the entry that has its colour,
    // the one it already names if that still does (so a palette change alone repaints nothing),
    // else the first that does, else the nearest (the border colour when the display is off).
    const auto entry = [&](Rgb want, std::optional<Rgb> shown, int count) {
      if (shown) {
        const std::uint8_t n = standard_colour_of(*shown);
        if (n < count && next.palette[n] == want) return standard_value(n);
      }
      std::uint8_t best = 0;
      for (std::uint8_t i = 0; i < count; ++i) {
        if (next.palette[i] == want) return standard_value(i);
        if (distance(next.palette[i], want) < distance(next.palette[best], want)) best = i;
      }
      return standard_value(best);
    };
    for (std::size_t i = 0; i < q.cells.size(); ++i) {
      TermCell& cell = q.cells[i];
      const TermCell& shown = shown_[i];
      const bool known = valid_ && shown != UNKNOWN;
      cell.fg = entry(cell.fg, known ? std::optional(shown.fg) : std::nullopt, PALETTE_SIZE);
      cell.bg = entry(cell.bg, known ? std::optional(shown.bg) : std::nullopt, backgrounds);
    }
  } else if (output_.colours != ColourDepth::direct) {
    // Compare in the colours the terminal can show, so that a change too small to see costs
    // nothing. A frame holds at most 17 colours (16 and the overscan): look each up once.
    using Seen = std::vector<std::pair<Rgb, Rgb>>;
    Seen foregrounds, backgrounds_seen;
    const auto shown_as = [this](Rgb c, int count, Seen& seen) {
      for (const auto& [from, to] : seen)
        if (from == c) return to;
      seen.emplace_back(c, output_.colours == ColourDepth::indexed
                               ? indexed_value(nearest_indexed(c))
                               : standard_value(nearest_standard(c, count)));
      return seen.back().second;
    };
    const bool keep_near = output_.colours != ColourDepth::indexed && valid_;
    const auto kept = [](Rgb want, Rgb nearest, Rgb shown) {
      return distance(shown, want) * KEEP_SHOWN_DENOMINATOR <=
                     distance(nearest, want) * KEEP_SHOWN_NUMERATOR
                 ? shown
                 : nearest;
    };
    for (std::size_t i = 0; i < q.cells.size(); ++i) {
      TermCell& cell = q.cells[i];
      const Rgb fg = shown_as(cell.fg, PALETTE_SIZE, foregrounds);
      const Rgb bg = shown_as(cell.bg, backgrounds, backgrounds_seen);
      const TermCell& shown = shown_[i];
      if (keep_near && shown != UNKNOWN) {
        cell.fg = kept(cell.fg, fg, shown.fg);
        cell.bg = kept(cell.bg, bg, shown.bg);
      } else {
        cell.fg = fg;
        cell.bg = bg;
      }
    }
  }
  if (!output_.utf8) {
    for (TermCell& cell : q.cells) {
      // A full block is a blank in its foreground colour.
      if (cell.ch == FULL_BLOCK) cell = {U' ', cell.fg, cell.fg, false};
      cell.ch = ascii_look_alike(cell.ch);
    }
  }
  for (TermCell& cell : q.cells)
    if (cell.blank()) {
      cell.fg = cell.bg;
      cell.blink = false;
    }
  return q;
}

void FrameEncoder::update_palette(const std::array<Rgb, PALETTE_SIZE>& palette, std::string& out) {
  for (std::uint8_t i = 0; i < PALETTE_SIZE; ++i) {
    if (palette_known_ && palette_[i] == palette[i]) continue;
    // ESC ] P n rr gg bb: exactly seven hex digits, n the console's colour number. The ST after
    // it means nothing to the console, and ends the string on a terminal that reads ESC ] as
    // the start of an operating system command.
    out += "\x1b]P";
    append_hex_digit(ansi_colour(i), out);
    for (const std::uint8_t v : {palette[i].r, palette[i].g, palette[i].b}) {
      append_hex_digit(v >> 4, out);
      append_hex_digit(v, out);
    }
    out += "\x1b\\";
  }
  palette_ = palette;
  palette_known_ = true;
}

std::size_t FrameEncoder::encode(const TermFrame& next_frame, std::string& out) {
  const bool plain = output_.colours == ColourDepth::direct && output_.utf8;
  // Made only where colours are quantized: a frame is 2,000 cells to clear and fill.
  std::optional<TermFrame> quantized;
  if (!plain) quantized = quantize(next_frame);
  const TermFrame* next = plain ? &next_frame : &*quantized;

  std::string body;
  if (output_.console_palette) {
    if (!valid_) palette_known_ = false;
    update_palette(next_frame.palette, body);
  }
  if (!valid_) {
    body += RESET_PEN;
    body += CLEAR_SCREEN;
    pen_ = {true, std::nullopt, std::nullopt, false};
    body += HIDE_CURSOR;
    cursor_visible_ = false;
    shown_.fill(UNKNOWN);
    cursor_known_ = false;
    valid_ = true;
  } else if (output_.scroll != ScrollMethod::none) {
    if (const int shift = best_row_shift(shown_, next->cells); shift != 0) scroll(shift, body);
  }

  bool wrote_cells = false;
  for (int row = 0; row < ROWS; ++row) {
    if (rows_equal(next->cells, row, shown_, row)) continue;  // most rows, most frames
    for (int col = 0; col < COLUMNS; ++col) {
      const TermCell& cell = next->cells[std::size_t(row * COLUMNS + col)];
      if (cell == shown_[std::size_t(row * COLUMNS + col)]) continue;
      put(row, col, cell, body);
      wrote_cells = true;
    }
  }

  if (next->cursor >= 0) {
    const int row = next->cursor / COLUMNS, col = next->cursor % COLUMNS;
    if (wrote_cells || !cursor_visible_ || !cursor_known_ || cursor_row_ != row ||
        cursor_col_ != col)
      move_to(row, col, body);
    if (!cursor_visible_) body += SHOW_CURSOR;
    cursor_visible_ = true;
  } else if (cursor_visible_) {
    body += HIDE_CURSOR;
    cursor_visible_ = false;
  }

  if (body.empty()) return 0;
  const std::size_t before = out.size();
  if (output_.synchronized_update) out += BEGIN_UPDATE;
  out += body;
  if (output_.synchronized_update) out += END_UPDATE;
  return out.size() - before;
}

}  // namespace terminal

#include "viewer/wide_view.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "pc/services.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

constexpr std::uint32_t STEP_LINES = 8;  // a step of Down or Up: half a row of 16 lines
constexpr std::uint32_t SCREEN_LINES = 400;
constexpr std::uint16_t SCREEN_COLUMNS = 80;
constexpr std::uint16_t TAB_COLUMNS = 40;
constexpr std::uint16_t MEMORY_CELLS = 16384;  // the 32 KiB of display memory at B800
constexpr std::uint16_t NOT_WRITTEN = 0xFFFF;

// The picture of this visit.
const Cell* wide_image = nullptr;
std::uint16_t wide_rows = 0;
std::uint8_t wide_columns = 0, wide_height = 16, wide_dots = 9;

// Display memory: rows `pitch` cells apart; image row r lies at memory row r - memory_base for
// the rows from memory_base on that memory holds (memory_rows). Rows [have_first, have_last) are
// in place; the screen shows shown_rows of them.
std::uint16_t pitch = 80, memory_rows = 0, shown_rows = 0;
std::uint32_t memory_base = 0, have_first = 0, have_last = 0;
// The registers as the viewer last wrote them.
std::uint16_t start_written = NOT_WRITTEN, shift_written = NOT_WRITTEN, scan_written = NOT_WRITTEN;

// A cell no part of the picture covers: as the picture's own empty cells, character 0 in colour 0
// on colour 0, whatever the font draws for it.
constexpr Cell EMPTY_CELL = {0x00, 0x00};

// Image row `r` into its memory row, the cells up to the pitch empty; a row past the picture's
// last is empty.
void copy_row(std::uint32_t r) {
  Cell* dst = display + (r - memory_base) * pitch;
  std::uint16_t c = 0;
  if (r < wide_rows) {
    const Cell* src = wide_image + r * wide_columns;
    for (; c < wide_columns; ++c) dst[c] = src[c];
  }
  for (; c < pitch; ++c) dst[c] = EMPTY_CELL;
}

// Makes display memory hold the rows the screen shows from image row `top`: those not yet in
// place are copied in; a view that runs past the end of display memory (or before its start)
// has its rows laid out afresh, with room to move on in the direction it went.
void bring_rows(std::uint32_t top) {
  const std::uint32_t last = top + shown_rows;
  if (top < memory_base || last > memory_base + memory_rows) {
    memory_base = top >= memory_base ? top : (last > memory_rows ? last - memory_rows : 0);
    have_first = have_last = top;
  }
  for (std::uint32_t r = top; r < last; ++r) {
    if (r < have_first || r >= have_last) copy_row(r);
  }
  if (last < have_first || top > have_last) {
    have_first = top;
    have_last = last;
  } else {
    have_first = top < have_first ? top : have_first;
    have_last = last > have_last ? last : have_last;
  }
}

// The screen at wide_pos and wide_x: the rows in place, then the start address, pel panning and
// preset row scan, each written only when it changes.
void show_position() {
  const std::uint32_t top = wide_pos / wide_height;
  const std::uint16_t scan = std::uint16_t(wide_pos % wide_height);
  const std::uint16_t cell = std::uint16_t(wide_x / wide_dots);
  const std::uint16_t shift = std::uint16_t(wide_x % wide_dots);
  bring_rows(top);
  const std::uint16_t start = std::uint16_t((top - memory_base) * pitch + cell);
  if (start != start_written) set_view_start(start);
  if (shift != shift_written) set_pel_shift(std::uint8_t(shift), wide_dots);
  if (scan != scan_written) set_row_scan(std::uint8_t(scan));
  start_written = start;
  shift_written = shift;
  scan_written = scan;
}

// One frame's move, made right after a retrace begins; the retrace is then waited out, so every
// step takes one frame.
void step_to(std::uint32_t pos, std::uint16_t x) {
  wait_in_retrace();
  wide_pos = pos;
  wide_x = x;
  show_position();
  wait_retrace_end();
}

// The next position of a step down or up: on the grid of 8 lines, within the picture.
std::uint32_t line_below(std::uint32_t pos) {
  const std::uint32_t next = (pos / STEP_LINES + 1) * STEP_LINES;
  return next < wide_pos_max ? next : wide_pos_max;
}
std::uint32_t line_above(std::uint32_t pos) {
  return (pos - 1) / STEP_LINES * STEP_LINES;
}

void move_down_to(std::uint32_t target) {
  while (wide_pos < target) {
    const std::uint32_t next = line_below(wide_pos);
    step_to(next < target ? next : target, wide_x);
  }
}

void move_up_to(std::uint32_t target) {
  while (wide_pos > target) {
    const std::uint32_t next = line_above(wide_pos);
    step_to(next > target ? next : target, wide_x);
  }
}

// A character a frame.
void move_across_to(std::uint16_t target) {
  while (wide_x != target) {
    const std::uint16_t x =
        wide_x < target ? std::uint16_t(target - wide_x > wide_dots ? wide_x + wide_dots : target)
                        : std::uint16_t(wide_x - target > wide_dots ? wide_x - wide_dots : target);
    step_to(wide_pos, x);
  }
}

// The key rules of one pass, in order, each against the position the rules before it left. The
// held keys' steps of both directions make one frame; a move runs to its end, a step a frame,
// reading no key on the way.
void wide_keys() {
  std::uint32_t pos = wide_pos;
  std::uint16_t x = wide_x;
  if (key_down[KEY_DOWN] && !key_down[KEY_UP] && wide_pos < wide_pos_max) {
    pos = line_below(wide_pos);
  }
  if (key_down[KEY_UP] && !key_down[KEY_DOWN] && wide_pos > 0) pos = line_above(wide_pos);
  if (key_down[KEY_RIGHT] && !key_down[KEY_LEFT] && wide_x < wide_x_max)
    x = std::uint16_t(wide_x + 1);
  if (key_down[KEY_LEFT] && !key_down[KEY_RIGHT] && wide_x > 0) x = std::uint16_t(wide_x - 1);
  if (pos != wide_pos || x != wide_x) step_to(pos, x);
  if (key_down[KEY_PGUP] && wide_pos > 0) {
    move_up_to(wide_pos > SCREEN_LINES ? wide_pos - SCREEN_LINES : 0);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_PGDN] && wide_pos < wide_pos_max) {
    const std::uint32_t further = wide_pos + SCREEN_LINES;
    move_down_to(further < wide_pos_max ? further : wide_pos_max);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_HOME] && wide_pos > 0) {
    move_up_to(0);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_END] && wide_pos < wide_pos_max) {
    move_down_to(wide_pos_max);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_TAB] && wide_x_max > 0) {
    const std::uint16_t half = std::uint16_t(TAB_COLUMNS * wide_dots);
    const std::uint16_t further = std::uint16_t(wide_x + half);
    move_across_to(wide_x == wide_x_max ? 0 : further < wide_x_max ? further : wide_x_max);
    hold_off = HOLD_OFF_FRAMES;
  }
}

}  // namespace

std::uint32_t wide_pos = 0;
std::uint32_t wide_pos_max = 0;
std::uint16_t wide_x = 0;
std::uint16_t wide_x_max = 0;

void wide_view_load() {
  wide_pos = wide_pos_max = 0;
  wide_x = wide_x_max = 0;
  wide_image = nullptr;
  wide_rows = 0;
}

void wide_view(const Cell* image, std::uint16_t rows, std::uint8_t columns, std::uint8_t height,
               std::uint8_t dots) {
  wait_retrace_start();
  // The standard green of entry 2, as the page viewer sets it: what a picture in mode 3's colours
  // shows for colour 2.
  set_colour2(0, 42, 0);
  wide_image = image;
  wide_rows = rows;
  wide_columns = columns;
  wide_height = height >= 1 && height <= 32 ? height : 16;
  wide_dots = dots == 8 ? 8 : 9;
  pitch = std::uint16_t(wide_columns + wide_columns % 2);
  memory_rows = std::uint16_t(MEMORY_CELLS / pitch);
  // The rows a screen of 400 lines touches at any preset row scan; no more than memory holds
  // (the rows past them show display memory from its start again, as the CRT controller wraps).
  const std::uint16_t touched = std::uint16_t((SCREEN_LINES - 2 + wide_height) / wide_height + 1);
  shown_rows = touched < memory_rows ? touched : memory_rows;
  const std::uint32_t picture_lines = std::uint32_t(rows) * wide_height;
  wide_pos = 0;
  wide_pos_max = picture_lines > SCREEN_LINES ? picture_lines - SCREEN_LINES : 0;
  wide_x = 0;
  wide_x_max = std::uint16_t((wide_columns - SCREEN_COLUMNS) * wide_dots);
  memory_base = have_first = have_last = 0;
  start_written = shift_written = scan_written = NOT_WRITTEN;
  set_row_offset(std::uint8_t(pitch / 2));
  show_position();
  while (!key_down[KEY_ENTER] && !key_down[KEY_ESC]) {
    wait_retrace_start();
    if (hold_off_pass()) continue;
    wide_keys();
  }
  // Both keys up before the caller looks at the keyboard again, as the page viewer returns.
  while (key_down[KEY_ENTER] || key_down[KEY_ESC]) pc::halt();
}

}  // namespace quillmoor

// What the screen shows in one frame: everything the picture needs, copied out of the VGA at the
// end of that frame's retrace, so that a front end can draw it on its own thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/timing.h"

namespace pc {

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
// Display rows 0-25: the 25 visible rows of mode 3 and the row that a preset row scan brings in
// at the bottom (what a screen dump holds).
inline constexpr int SNAPSHOT_ROWS = 26;
inline constexpr int SNAPSHOT_BYTES = SNAPSHOT_ROWS * TEXT_COLUMNS * 2;

// Display memory as the program sees it at segment 0xB800: planes 0 and 1 interleaved, character
// then attribute, 16384 cells. The CRT controller's addresses wrap round inside it.
inline constexpr std::size_t VIDEO_MEMORY_BYTES = 32 * 1024;
inline constexpr int MEMORY_CELLS = int(VIDEO_MEMORY_BYTES / 2);

// Plane 2, the character generator's memory: eight maps of 8 KiB, each 256 characters of 32
// bytes, one a scan line, the leftmost dot in bit 7.
inline constexpr std::size_t FONT_PLANE_BYTES = 64 * 1024;
inline constexpr int CHARACTER_MAPS = 8;
inline constexpr int GLYPH_BYTES = 32;
using FontPlane = std::array<std::uint8_t, FONT_PLANE_BYTES>;

// Where character map n (the sequencer's character map select numbers them 0-7) lies in plane 2:
// maps 0-3 at the 16 KiB boundaries, maps 4-7 8 KiB after them.
constexpr std::uint16_t character_map_offset(int map) {
  return std::uint16_t((map & 3) * 0x4000 + ((map >> 2) & 1) * 0x2000);
}

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 6-bit DAC intensities, 0-63
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

struct Snapshot {
  std::uint64_t frame = 0;
  bool text_mode = true;  // mode 3; other modes have no picture in this model
  // Palette address source: while the attribute controller's address has bit 5 clear the screen
  // shows only the overscan colour.
  bool display_on = true;
  // All of display memory; with the CRT controller's mode 3 values (start address 0, offset 40)
  // display row r is bytes r * 160 to r * 160 + 159.
  std::array<std::uint8_t, VIDEO_MEMORY_BYTES> cells{};
  // Colour number -> colour plane enable -> palette register -> DAC entry.
  std::array<Rgb6, 16> colours{};
  Rgb6 overscan{};
  std::uint8_t pan = 8;       // attribute register 0x13, horizontal pel panning
  std::uint8_t row_scan = 0;  // CRT register 0x08 bits 0-4, preset row scan
  bool blink_enabled = true;  // attribute mode control bit 3: bit 7 of an attribute blinks
  bool line_graphics = true;  // mode control bit 2: codes 0xC0-0xDF draw their 9th column
  std::uint8_t cursor_start = 13, cursor_end = 14;  // CRT registers 0x0A, 0x0B (scan lines)
  bool cursor_enabled = true;                       // CRT register 0x0A bit 5 clear
  std::uint16_t cursor_address = 0;                 // CRT registers 0x0E/0x0F: cell index

  std::uint16_t start_address = 0;  // CRT registers 0x0C/0x0D: the cell the screen starts at
  std::uint8_t offset = 40;         // CRT register 0x13: display rows are 2 x offset cells apart
  std::uint8_t max_scan_line = 15;  // CRT register 0x09 bits 0-4: rows are max + 1 scan lines
  std::uint8_t dots_per_character = 9;        // sequencer clocking mode bit 0: set 8, clear 9
  std::uint32_t dot_clock_hz = DOT_CLOCK_HZ;  // miscellaneous output bits 2-3

  // Plane 2 at the end of the frame, shared by every snapshot made while it stays unchanged; no
  // one changes it once it is made. Null in a snapshot made by hand: the picture then uses a
  // font of its own (map 0 only).
  std::shared_ptr<const FontPlane> font;
  std::uint64_t font_generation = 0;  // a new number whenever plane 2 changes
  // Plane 2 offsets of the character maps for attribute bit 3 set (A) and clear (B): the
  // sequencer's character map select. With A and B alike bit 3 chooses nothing but colour.
  std::uint16_t font_a = 0, font_b = 0;
};

// What the VGA makes of a snapshot: the rules every picture drawn from one follows, pixels and
// terminal cells alike.

// Mode 3's character rows are 16 scan lines (maximum scan line register 15).
inline constexpr int CHARACTER_SCANLINES = 16;

// The DAC's 6-bit intensity widened to 8 bits so that 0 stays 0 and 63 becomes 255.
constexpr std::uint8_t widen6(std::uint8_t v) {
  v &= 0x3F;
  return std::uint8_t(v << 2 | v >> 4);
}

// A cell's colour numbers. With blinking on, attribute bit 7 blinks the character and the
// background has only colours 0-7; with it off, bit 7 selects the bright backgrounds 8-15.
constexpr int foreground_of(std::uint8_t attr) {
  return attr & 0x0F;
}
constexpr int background_of(const Snapshot& s, std::uint8_t attr) {
  return s.blink_enabled ? (attr >> 4) & 0x07 : attr >> 4;
}
constexpr bool blinks(const Snapshot& s, std::uint8_t attr) {
  return s.blink_enabled && (attr & 0x80) != 0;
}

// The VGA's blink counter counts frames; the cursor follows its bit 3 (8 frames shown, 8 not) and
// blinking characters its bit 4 (16 shown, 16 not). Both are shown in frame 0.
constexpr bool cursor_phase_on(std::uint64_t frame) {
  return (frame & 8) == 0;
}
constexpr bool blink_phase_on(std::uint64_t frame) {
  return (frame & 16) == 0;
}

// Scan lines of a character row: the maximum scan line register plus one, 1-32.
constexpr int cell_height(const Snapshot& s) {
  return (s.max_scan_line & 0x1F) + 1;
}

// Whether the cursor has a shape at all, whatever its blink phase: enabled, and starting on one
// of the character row's scan lines no later than it ends.
constexpr bool cursor_shape_shown(const Snapshot& s) {
  return s.cursor_enabled && s.cursor_start <= s.cursor_end && s.cursor_start < cell_height(s);
}

// Dots of a character, and of the picture's width: 720 in 9-dot text, 640 in 8-dot text.
constexpr int cell_width(const Snapshot& s) {
  return s.dots_per_character == 8 ? 8 : 9;
}
constexpr int picture_width(const Snapshot& s) {
  return TEXT_COLUMNS * cell_width(s);
}

// Dots the horizontal pel panning shifts the picture left. 9-dot text: 8 is no shift and 0-7
// shift by 1-8; 8-dot text: 0-7 shift by 0-7. The values the VGA leaves undefined (9-15, or
// 8-15 at 8 dots) are taken as no shift.
constexpr int pel_shift(const Snapshot& s) {
  if (cell_width(s) == 8) return s.pan < 8 ? s.pan : 0;
  return s.pan < 8 ? s.pan + 1 : 0;
}

// The cell index in display memory at which display row `row` of the screen starts: the start
// address, and the offset register's 2 x offset cells for every row after the first.
constexpr int row_address(const Snapshot& s, int row) {
  return int((std::uint32_t(s.start_address) + std::uint32_t(row) * 2u * s.offset) %
             std::uint32_t(MEMORY_CELLS));
}
// Character and attribute of the cell at `column` of display row `row` (column 80: the cell
// after the row's last, which pel panning brings in at the right edge).
inline const std::uint8_t* display_cell(const Snapshot& s, int row, int column) {
  return s.cells.data() + std::size_t((row_address(s, row) + column) % MEMORY_CELLS) * 2;
}
// The column of display row `row` that shows the cursor's cell, or -1.
constexpr int cursor_column(const Snapshot& s, int row) {
  const int at = (int(s.cursor_address) - row_address(s, row) + 2 * MEMORY_CELLS) % MEMORY_CELLS;
  return at < TEXT_COLUMNS ? at : -1;
}

// The scan lines of row 0 above the top of the picture: the row scan counter starts at the preset
// and moves to the next row after the maximum scan line; it has 5 bits, so a preset past the
// maximum runs on to 31 and wraps, and row 0 lasts longer than a row (a negative lead).
constexpr int first_row_lead(const Snapshot& s) {
  const int preset = s.row_scan & 0x1F;
  return preset < cell_height(s) ? preset : preset - 32;
}

}  // namespace pc

// What the screen shows in one frame: everything the picture needs, copied out of the VGA at the
// end of that frame's retrace, so that a front end can draw it on its own thread.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
// Rows 0-25: the 25 visible rows and the row that a preset row scan brings in at the bottom.
inline constexpr int SNAPSHOT_ROWS = 26;
inline constexpr int SNAPSHOT_BYTES = SNAPSHOT_ROWS * TEXT_COLUMNS * 2;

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
  std::array<std::uint8_t, SNAPSHOT_BYTES> cells{};  // character, attribute per cell
  std::array<Rgb6, 16> colours{};  // colour number -> palette register -> DAC entry
  Rgb6 overscan{};
  std::uint8_t pan = 8;       // attribute register 0x13, horizontal pel panning
  std::uint8_t row_scan = 0;  // CRT register 0x08 bits 0-4, preset row scan
  bool blink_enabled = true;  // attribute mode control bit 3: bit 7 of an attribute blinks
  bool line_graphics = true;  // mode control bit 2: codes 0xC0-0xDF draw their 9th column
  std::uint8_t cursor_start = 13, cursor_end = 14;  // CRT registers 0x0A, 0x0B (scan lines)
  bool cursor_enabled = true;                       // CRT register 0x0A bit 5 clear
  std::uint16_t cursor_address = 0;                 // CRT registers 0x0E/0x0F: cell index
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

// Whether the cursor has a shape at all, whatever its blink phase: enabled, and starting on one
// of the character row's scan lines no later than it ends.
constexpr bool cursor_shape_shown(const Snapshot& s) {
  return s.cursor_enabled && s.cursor_start <= s.cursor_end && s.cursor_start < CHARACTER_SCANLINES;
}

}  // namespace pc

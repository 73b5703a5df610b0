// What the terminal should show for one frame of the PC's screen: 80x25 cells, each a Unicode
// character with 24-bit foreground and background colours.
#pragma once

#include <array>
#include <cstdint>

#include "pc/snapshot.h"

namespace terminal {

inline constexpr int COLUMNS = pc::TEXT_COLUMNS;
inline constexpr int ROWS = pc::TEXT_ROWS;
inline constexpr int CELLS = COLUMNS * ROWS;
inline constexpr int PALETTE_SIZE = 16;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One character cell. A blank cell (a space) shows no foreground, so its foreground is set equal
// to its background and it never blinks: two blank cells of one colour compare equal.
struct TermCell {
  char32_t ch = U' ';
  Rgb fg{}, bg{};
  bool blink = false;
  friend bool operator==(const TermCell&, const TermCell&) = default;
  bool blank() const { return ch == U' '; }
};

struct TermFrame {
  std::array<TermCell, CELLS> cells{};
  int cursor = -1;  // cell index of the visible text cursor, or -1 when none shows
  // The 16 colour numbers' colours (attribute palette, then DAC), for a terminal whose own
  // palette can be set to them.
  std::array<Rgb, PALETTE_SIZE> palette{};
};

// The preset row scan moves the picture up by scanlines; a terminal can only show whole rows.
// Up to half a row (8 of 16 scanlines) the picture keeps its rows in place; more than half (9)
// shows it one row further on. Half-way is kept in place because the row it would bring in, display
// row 25, is one that the program never writes: showing it would flash a stale row at the bottom of
// every other frame of a smooth scroll, where keeping the rows makes the picture move one whole
// row every second frame. Rows of other heights follow the same rule (more than half), and so
// does pel panning across a cell: the terminal pans by whole cells. The display rows themselves
// start where the CRT controller's start address and offset put them; a terminal shows the first
// 25 of them, whatever the character height.

TermFrame compose(const pc::Snapshot& snapshot);

}  // namespace terminal

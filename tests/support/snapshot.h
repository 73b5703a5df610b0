// Building snapshots by hand for picture tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/snapshot.h"

namespace support {

// Puts a character and attribute into the cell at `row`, `col` of display rows 0-25.
inline void put(pc::Snapshot& s, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  const std::size_t at = std::size_t(row * pc::TEXT_COLUMNS + col) * 2;
  s.cells[at] = ch;
  s.cells[at + 1] = attr;
}

// Blank cells (0x20 in 0x07), sixteen colours that differ in every component, no cursor: a
// still screen on which any change shows.
inline pc::Snapshot blank() {
  pc::Snapshot s;
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = 0x20;
    s.cells[i + 1] = 0x07;
  }
  for (int c = 0; c < 16; ++c) {
    s.colours[std::size_t(c)] = {std::uint8_t(c * 4), std::uint8_t(63 - c), std::uint8_t(c + 30)};
  }
  s.cursor_enabled = false;
  return s;
}

}  // namespace support

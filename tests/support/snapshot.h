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

}  // namespace support

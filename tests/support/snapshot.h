// Building snapshots by hand for picture tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/snapshot.h"
#include "pc/trace.h"
#include "pc/vga.h"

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

// The screen of a VGA just set to mode 3 with text rows `top` on of `bin` (character, attribute;
// 160 bytes a row) in display memory, no cursor, and bit 7 of an attribute as a bright
// background when `ice` (the attribute controller's blink bit off).
inline pc::Snapshot mode3_screen(std::span<const std::uint8_t> bin, int top, bool ice) {
  std::array<std::uint8_t, pc::SNAPSHOT_BYTES> cells{};
  const std::size_t first = std::min(bin.size(), std::size_t(top) * pc::TEXT_COLUMNS * 2);
  std::copy_n(bin.begin() + std::ptrdiff_t(first), std::min(bin.size() - first, cells.size()),
              cells.begin());
  std::vector<std::uint8_t> memory(pc::VIDEO_MEMORY_BYTES), bios(256);
  const pc::Ticks now = 0;
  pc::EventLog log(now);
  pc::Vga vga(memory.data(), bios.data(), log);
  pc::VgaPowerOn power_on;
  power_on.screen = cells;
  vga.power_on(power_on);
  pc::Snapshot s = vga.snapshot(0);
  s.cursor_enabled = false;
  s.blink_enabled = !ice;
  return s;
}

}  // namespace support

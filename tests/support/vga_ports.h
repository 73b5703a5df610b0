// Driving the emulated VGA's ports from tests as a DOS program does: the plane-2 access sequence
// that loads a font, the registers a viewer pans and sizes its text with, and a trace of what the
// devices report.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pc/services.h"
#include "pc/snapshot.h"
#include "pc/trace.h"

namespace support {

// The lines "<event> <values>" the devices report, frame left off.
struct TraceLines : pc::TraceSink {
  std::vector<std::string> lines;
  void event(std::uint64_t, std::string_view name, std::string_view values) override {
    lines.push_back(std::string(name) + " " + std::string(values));
  }
};

// Plane 2 alone, written and read in sequence at A000, as font loaders set the adapter up.
inline void open_font_plane() {
  pc::outw(0x3C4, 0x0402);  // sequencer map mask: plane 2
  pc::outw(0x3C4, 0x0704);  // memory mode: extended memory, odd/even off
  pc::outw(0x3CE, 0x0204);  // graphics read map select: plane 2
  pc::outw(0x3CE, 0x0005);  // graphics mode: write and read mode 0, odd/even off
  pc::outw(0x3CE, 0x0406);  // graphics miscellaneous: A000, 64 KiB
}

// Back to text mode's odd/even planes 0 and 1 at B800.
inline void close_font_plane() {
  pc::outw(0x3C4, 0x0302);
  pc::outw(0x3C4, 0x0304);
  pc::outw(0x3CE, 0x0004);
  pc::outw(0x3CE, 0x1005);
  pc::outw(0x3CE, 0x0E06);
}

// Writes `count` glyphs of `height` lines from `glyphs` into character map `map` from character
// `first`, each in its 32-byte slot, through A000 as a program does.
inline void load_font(int map, int first, int count, int height, const std::uint8_t* glyphs) {
  open_font_plane();
  std::uint8_t* plane = pc::real_address(0xA000, 0);
  for (int i = 0; i < count; ++i) {
    std::memcpy(plane + pc::character_map_offset(map) + (first + i) * pc::GLYPH_BYTES,
                glyphs + i * height, std::size_t(height));
  }
  close_font_plane();
}

inline void write_crtc(std::uint8_t index, std::uint8_t value) {
  pc::outw(0x3D4, std::uint16_t(value << 8 | index));
}
inline void write_sequencer(std::uint8_t index, std::uint8_t value) {
  pc::outw(0x3C4, std::uint16_t(value << 8 | index));
}
// An attribute controller register, after the status read that puts its flip-flop on the index.
inline void write_attribute(std::uint8_t index, std::uint8_t value) {
  (void)pc::inb(0x3DA);
  pc::outb(0x3C0, std::uint8_t(index | 0x20));
  pc::outb(0x3C0, value);
}

// 8-dot characters on the 25.175 MHz clock, as the BIOS sets up its 640-dot modes.
inline void set_8_dot_clock() {
  pc::outb(0x3C2, 0x63);  // miscellaneous output: clock select 0
  write_sequencer(0x01, 0x01);
}

}  // namespace support

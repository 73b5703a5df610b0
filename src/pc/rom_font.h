// The video BIOS's 8x16 character set in code page 437 order, which a mode set loads into
// character map 0 of plane 2. Made at build time from the console font (Debian's console-data,
// default8x16) by quillmoor-font.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int ROM_FONT_HEIGHT = 16;

// ROM_FONT_8X16[code][scan line], the leftmost dot in bit 7.
extern const std::uint8_t ROM_FONT_8X16[256][ROM_FONT_HEIGHT];

}  // namespace pc

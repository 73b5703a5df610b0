// iCE Draw (.idf): a 12-byte header (0x04 "1.4", then the picture's corners x1, y1, x2, y2),
// the cells with runs packed, and at the end an 8x16 font of 256 glyphs and a 16-colour palette.
// Attribute bit 7 is a bright background; drawn 8 dots wide.
#pragma once

#include <cstdint>
#include <span>

#include "art/ansi.h"
#include "art/artwork.h"

namespace art {

inline constexpr std::size_t ICEDRAW_HEADER_SIZE = 12;

// Whether the bytes start with an iCE Draw signature (version 1.3 or 1.4).
bool is_icedraw(std::span<const std::uint8_t> file);

// Reads the file's bytes in front of any SAUCE block (`sauced`: there is one, so a 0x1A mark may
// end the bytes). Throws OffsetError for what breaks the format or the limits of `options`.
Artwork read_icedraw(std::span<const std::uint8_t> data, bool sauced, const Options& options);

}  // namespace art

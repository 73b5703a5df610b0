// ArtWorx (.adf): a version byte, a 64-entry palette (the EGA's 64 colours as 6-bit DAC values),
// an 8x16 font of 256 glyphs, then the cells, 80 a row. No signature: known by its name.
// Attribute bit 7 is a bright background; drawn 8 dots wide.
#pragma once

#include <cstdint>
#include <span>

#include "art/ansi.h"
#include "art/artwork.h"

namespace art {

// Reads the file's bytes in front of any SAUCE block (`sauced`: there is one, so a 0x1A mark may
// end the bytes). Throws OffsetError for a file too short for its palette and font, a palette
// value above 63 or more rows than options.max_rows.
Artwork read_artworx(std::span<const std::uint8_t> data, bool sauced, const Options& options);

}  // namespace art

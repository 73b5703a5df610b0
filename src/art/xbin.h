// XBin (.xb): an 11-byte header ("XBIN", 0x1A, width, height, font height, flags), then as the
// flags say a 16-colour palette (48 bytes of 6-bit values), a font of 256 or 512 glyphs, and the
// cells, raw or compressed. Drawn 8 dots wide.
#pragma once

#include <cstdint>
#include <span>

#include "art/ansi.h"
#include "art/artwork.h"

namespace art {

inline constexpr std::size_t XBIN_HEADER_SIZE = 11;

// Whether the bytes start with the XBin signature.
bool is_xbin(std::span<const std::uint8_t> file);

// Reads the file's bytes in front of any SAUCE block. Throws OffsetError for a header, palette,
// font or image that breaks the format or the limits of `options` (max_columns, max_rows).
Artwork read_xbin(std::span<const std::uint8_t> data, const Options& options);

}  // namespace art

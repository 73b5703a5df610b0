// TundraDraw (.tnd): 0x18 "TUNDRA24", then a stream of characters in which four codes stand out:
// 1 moves the cursor (row, column: 32 bits each, big-endian, from 0), 2 sets the foreground, 4
// the background and 6 both, each followed by the character to draw and then the 24-bit colours
// (32 bits, 0x00RRGGBB). Every other byte is a character; rows wrap at the width. The four
// codes' own bytes are never drawn: behind a colour code they stand for no character.
//
// The sixteen colour numbers of a cell cannot hold 24-bit colours, so the picture gets a palette
// of its own: a file of at most 16 distinct colours gets each of them (as near as the 6-bit DAC
// holds it), and one of more gets its 16 most used and every other colour drawn as the nearest
// of those, with a note saying so. A file that uses only the BIOS's colours keeps the BIOS
// palette. Attribute bit 7 is a bright background; drawn 8 dots wide.
#pragma once

#include <cstdint>
#include <span>

#include "art/ansi.h"
#include "art/artwork.h"

namespace art {

inline constexpr std::size_t TUNDRA_HEADER_SIZE = 9;

// Whether the bytes start with the TundraDraw signature.
bool is_tundra(std::span<const std::uint8_t> file);

// Reads the file's bytes in front of any SAUCE block at `columns` a row. Throws OffsetError for
// a code cut short, a cursor moved beyond the width or more rows than options.max_rows.
Artwork read_tundra(std::span<const std::uint8_t> data, int columns, const Options& options);

}  // namespace art

// A decoded picture with what it asks of the text mode: its cells, and where the file carries
// them its own sixteen colours, its own font, its dot width and the reading of attribute bit 7.
// Every reader produces one; open_file() hands it on with the file's name, kind and SAUCE.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/image.h"

namespace art {

// A DAC entry: red, green, blue, 6 bits each (0-63).
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// The colour of each of the 16 colour numbers of an attribute. Colour n is shown by the DAC entry
// that attribute palette register n selects: after a mode 3 set that is entry 0-5, 0x14, 7 and
// 0x38-0x3F for colours 0-15, so loading colour n means writing that entry.
using Palette = std::array<Rgb6, 16>;

// The colours a mode 3 set loads, colour by colour.
inline constexpr Palette BIOS_PALETTE = {{{0, 0, 0},
                                          {0, 0, 42},
                                          {0, 42, 0},
                                          {0, 42, 42},
                                          {42, 0, 0},
                                          {42, 0, 42},
                                          {42, 21, 0},
                                          {42, 42, 42},
                                          {21, 21, 21},
                                          {21, 21, 63},
                                          {21, 63, 21},
                                          {21, 63, 63},
                                          {63, 21, 21},
                                          {63, 21, 63},
                                          {63, 63, 21},
                                          {63, 63, 63}}};

// A text-mode font: 256 or 512 glyphs, 8 dots wide, 1-32 scan lines high.
//
// With 512 glyphs, bit 3 of a cell's attribute picks the set: glyph `ch` when it is clear, glyph
// 256 + `ch` when it is set (the VGA's character map select register naming two maps); the bit
// still counts towards the foreground colour, as on the VGA.
struct Font {
  static constexpr int MAX_HEIGHT = 32;

  int height = 16;
  int glyphs = 256;
  // glyphs x height bytes: glyph g's scan line s is bits[g * height + s]; bit 7 is the leftmost
  // dot. This is the order in which a VGA's plane 2 holds a glyph's lines (at 32 bytes a glyph).
  std::vector<std::uint8_t> bits;

  std::span<const std::uint8_t> glyph(int g) const {
    return std::span<const std::uint8_t>(bits).subspan(static_cast<std::size_t>(g * height),
                                                       static_cast<std::size_t>(height));
  }
  friend bool operator==(const Font&, const Font&) = default;
};

struct Artwork {
  // Its width is image.columns(): 80 unless the file gives another.
  Image image;
  // The file's own colours; none: the BIOS palette.
  std::optional<Palette> palette;
  // The file's own font; none: the console font (8x16, code page 437).
  std::optional<Font> font;
  // Dots a character cell is wide: 9 as mode 3 draws text; 8 where the file says so (SAUCE letter
  // spacing) or is drawn so by nature (XBin, ArtWorx, iCE Draw, TundraDraw).
  int dots = 9;
  // Attribute bit 7 is a bright background (the attribute controller's blink off), not blink.
  bool ice = false;
  // One line each for the panel: how the file was read where a guess was made or something was
  // lost ("UTF-8, mapped to code page 437", "lines reach column 132: --columns 132?", ...).
  std::vector<std::string> notes;
};

}  // namespace art

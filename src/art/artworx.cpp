#include "art/artworx.h"

#include <array>
#include <string>

#include "art/binary.h"
#include "art/sauce.h"

namespace art {
namespace {

constexpr std::size_t PALETTE_AT = 1;
constexpr std::size_t PALETTE_ENTRIES = 64;
constexpr std::size_t FONT_AT = PALETTE_AT + 3 * PALETTE_ENTRIES;
constexpr int FONT_HEIGHT = 16;
constexpr std::size_t FONT_SIZE = 256 * FONT_HEIGHT;
constexpr std::size_t CELLS_AT = FONT_AT + FONT_SIZE;

// The DAC entry each colour number shows after a mode set (attribute palette registers 0-15):
// the 16 of the 64 entries that the text colours use.
constexpr std::array<std::size_t, 16> COLOUR_ENTRY = {0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Artwork read_artworx(std::span<const std::uint8_t> data, bool sauced, const Options& options) {
  if (data.size() < CELLS_AT) {
    throw OffsetError(data.size(), "ArtWorx file cut short: " + counted(data.size()) +
                                       " bytes where the palette and font take " +
                                       counted(CELLS_AT));
  }
  Artwork out;
  out.dots = 8;
  out.ice = true;
  // The version byte (1) is not read: ArtWorx itself ignores it.
  std::array<Rgb6, PALETTE_ENTRIES> dac;
  for (std::size_t i = 0; i < dac.size(); ++i)
    dac[i] = read_rgb6(data, PALETTE_AT + 3 * i, "ArtWorx");
  Palette p;
  for (std::size_t c = 0; c < p.size(); ++c) p[c] = dac[COLOUR_ENTRY[c]];
  out.palette = p;
  Font f;
  f.bits.assign(data.begin() + long(FONT_AT), data.begin() + long(CELLS_AT));
  out.font = std::move(f);

  // The header and font take an odd number of bytes and the cells an even one: a byte over, in
  // front of SAUCE, is the 0x1A mark.
  std::size_t end = data.size();
  if (sauced && (end - CELLS_AT) % 2 == 1 && data[end - 1] == END_OF_FILE) --end;
  const std::size_t cells = (end - CELLS_AT) / 2;
  const std::size_t rows = (cells + COLUMNS - 1) / COLUMNS;
  if (rows == 0) throw OffsetError(CELLS_AT, "ArtWorx file without cells (no rows)");
  check_rows("ArtWorx picture of", long(rows), options, CELLS_AT);
  out.image.resize(int(rows));
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t at = CELLS_AT + 2 * i;
    out.image.set(int(i / COLUMNS), int(i % COLUMNS), Cell{data[at], data[at + 1]}, 1);
  }
  return out;
}

}  // namespace art

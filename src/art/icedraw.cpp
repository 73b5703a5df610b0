#include "art/icedraw.h"

#include <cstring>
#include <string>
#include <vector>

#include "art/binary.h"
#include "art/sauce.h"

namespace art {
namespace {

constexpr std::size_t FONT_SIZE = 256 * 16;
constexpr std::size_t PALETTE_SIZE = 48;
// A cell of this character starts a run: two bytes of count (the first of them read), then the
// cell repeated.
constexpr std::uint8_t RUN = 0x01;
constexpr std::size_t RUN_SIZE = 6;

}  // namespace

bool is_icedraw(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && (std::memcmp(file.data(),
                                          "\x04"
                                          "1.4",
                                          4) == 0 ||
                              std::memcmp(file.data(),
                                          "\x04"
                                          "1.3",
                                          4) == 0);
}

Artwork read_icedraw(std::span<const std::uint8_t> data, bool sauced, const Options& options) {
  if (!is_icedraw(data)) throw OffsetError(0, "no iCE Draw signature (0x04 and \"1.4\")");
  std::size_t end = data.size();
  // Header, cells and the font and palette all take even numbers of bytes: a byte over, in
  // front of SAUCE, is the 0x1A mark.
  if (sauced && end % 2 == 1 && data[end - 1] == END_OF_FILE) --end;
  if (end < ICEDRAW_HEADER_SIZE + FONT_SIZE + PALETTE_SIZE) {
    throw OffsetError(end, "iCE Draw file cut short: " + counted(end) +
                               " bytes where the header, font and palette take " +
                               counted(ICEDRAW_HEADER_SIZE + FONT_SIZE + PALETTE_SIZE));
  }
  // x1 and y1 are 0 in what iCE Draw writes, and renderers take the width from x2 alone; the
  // rows are as many as the cells fill.
  const long width = long(le16(data, 8)) + 1;
  check_width("iCE Draw width", width, options, 8);

  Artwork out;
  out.dots = 8;
  out.ice = true;
  const std::size_t font_at = end - FONT_SIZE - PALETTE_SIZE;
  Font f;
  f.bits.assign(data.begin() + long(font_at), data.begin() + long(font_at + FONT_SIZE));
  out.font = std::move(f);
  Palette p;
  for (std::size_t i = 0; i < p.size(); ++i) {
    p[i] = read_rgb6(data, font_at + FONT_SIZE + 3 * i, "iCE Draw");
  }
  out.palette = p;

  std::vector<Cell> cells;
  const std::size_t most = std::size_t(options.max_rows) * std::size_t(width);
  for (std::size_t at = ICEDRAW_HEADER_SIZE; at + 1 < font_at;) {
    const std::size_t cell_at = at;
    Cell c{data[at], data[at + 1]};
    std::size_t count = 1;
    if (c.ch == RUN) {
      if (at + RUN_SIZE > font_at) {
        throw OffsetError(
            at, "iCE Draw run cut short by the font at offset " + std::to_string(font_at));
      }
      count = data[at + 2];
      c = Cell{data[at + 4], data[at + 5]};
      at += RUN_SIZE;
    } else {
      at += 2;
    }
    if (cells.size() + count > most) {
      throw OffsetError(cell_at, "iCE Draw cells beyond row " + std::to_string(options.max_rows) +
                                     ", the last a picture may have");
    }
    cells.insert(cells.end(), count, c);
  }
  const std::size_t rows = (cells.size() + std::size_t(width) - 1) / std::size_t(width);
  if (rows == 0) throw OffsetError(ICEDRAW_HEADER_SIZE, "iCE Draw file without cells (no rows)");
  out.image = Image(int(width));
  out.image.resize(int(rows));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out.image.set(int(i / std::size_t(width)), int(i % std::size_t(width)), cells[i], 1);
  }
  return out;
}

}  // namespace art

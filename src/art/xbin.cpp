#include "art/xbin.h"

#include <cstring>
#include <string>

#include "art/binary.h"

namespace art {
namespace {

enum Flag : std::uint8_t {
  PALETTE = 0x01,
  FONT = 0x02,
  COMPRESSED = 0x04,
  NON_BLINK = 0x08,
  CHARACTERS_512 = 0x10,
};

constexpr std::size_t PALETTE_SIZE = 48;

[[noreturn]] void cut_short(std::size_t size, const std::string& part, std::size_t have,
                            std::size_t need) {
  throw OffsetError(
      size, "XBin " + part + " cut short: " + counted(have) + " of " + counted(need) + " bytes");
}

// Decompresses the cells: each run starts with a byte whose top two bits say what repeats (00
// nothing, 01 the character, 10 the attribute, 11 both) and whose low six bits hold the count
// less one. A run may go on past the end of a row, as the renderers read it.
void decompress(std::span<const std::uint8_t> data, std::size_t at, Image& image) {
  const long total = long(image.columns()) * image.rows();
  long cell = 0;
  auto put = [&](std::uint8_t ch, std::uint8_t attr) {
    image.set(int(cell / image.columns()), int(cell % image.columns()), Cell{ch, attr}, 1);
    ++cell;
  };
  auto need = [&](std::size_t bytes) {
    if (at + bytes > data.size()) {
      throw OffsetError(data.size(), "XBin compressed data ends at cell " + counted(cell) + " of " +
                                         counted(total));
    }
  };
  while (cell < total) {
    need(1);
    const std::size_t run_at = at;
    const int type = data[at] >> 6;
    const long count = (data[at] & 0x3F) + 1;
    ++at;
    if (cell + count > total) {
      throw OffsetError(run_at, "XBin compressed run of " + std::to_string(count) +
                                    " cells passes the end of the picture (cell " + counted(cell) +
                                    " of " + counted(total) + ")");
    }
    switch (type) {
      case 0:
        need(std::size_t(2 * count));
        for (long i = 0; i < count; ++i, at += 2) put(data[at], data[at + 1]);
        break;
      case 1:  // one character, an attribute for each cell
        need(std::size_t(1 + count));
        for (long i = 0; i < count; ++i) put(data[at], data[at + 1 + std::size_t(i)]);
        at += std::size_t(1 + count);
        break;
      case 2:  // one attribute (first), a character for each cell
        need(std::size_t(1 + count));
        for (long i = 0; i < count; ++i) put(data[at + 1 + std::size_t(i)], data[at]);
        at += std::size_t(1 + count);
        break;
      default:
        need(2);
        for (long i = 0; i < count; ++i) put(data[at], data[at + 1]);
        at += 2;
    }
  }
}

}  // namespace

bool is_xbin(std::span<const std::uint8_t> file) {
  return file.size() >= 5 && std::memcmp(file.data(), "XBIN\x1a", 5) == 0;
}

Artwork read_xbin(std::span<const std::uint8_t> data, const Options& options) {
  if (!is_xbin(data)) throw OffsetError(0, "no XBin signature (\"XBIN\" and 0x1A)");
  if (data.size() < XBIN_HEADER_SIZE) {
    cut_short(data.size(), "header", data.size(), XBIN_HEADER_SIZE);
  }
  const int width = le16(data, 5);
  const int height = le16(data, 7);
  const int font_height = data[9];
  const std::uint8_t flags = data[10];
  if (width == 0 || height == 0) {
    throw OffsetError(width == 0 ? 5 : 7,
                      "XBin of " + std::to_string(width) + " x " + std::to_string(height) +
                          " cells: no image (a font or palette alone is not a picture)");
  }
  check_width("XBin width", width, options, 5);
  check_rows("XBin height of", height, options, 7);
  if ((flags & CHARACTERS_512) && !(flags & FONT)) {
    throw OffsetError(10, "XBin of 512 characters without a font of its own");
  }
  if ((flags & FONT) && (font_height < 1 || font_height > Font::MAX_HEIGHT)) {
    throw OffsetError(
        9, "XBin font " + std::to_string(font_height) + " lines high (a VGA draws 1 to 32)");
  }

  Artwork out;
  out.dots = 8;
  out.ice = (flags & NON_BLINK) != 0;
  std::size_t at = XBIN_HEADER_SIZE;
  if (flags & PALETTE) {
    if (data.size() < at + PALETTE_SIZE) {
      cut_short(data.size(), "palette", data.size() - at, PALETTE_SIZE);
    }
    Palette p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = read_rgb6(data, at + 3 * i, "XBin");
    out.palette = p;
    at += PALETTE_SIZE;
  }
  if (flags & FONT) {
    Font f;
    f.height = font_height;
    f.glyphs = (flags & CHARACTERS_512) ? 512 : 256;
    const std::size_t size = std::size_t(f.glyphs) * std::size_t(f.height);
    if (data.size() < at + size) cut_short(data.size(), "font", data.size() - at, size);
    f.bits.assign(data.begin() + long(at), data.begin() + long(at + size));
    out.font = std::move(f);
    at += size;
  }

  out.image = Image(width);
  out.image.resize(height);
  if (flags & COMPRESSED) {
    decompress(data, at, out.image);
  } else {
    const std::size_t size = std::size_t(width) * std::size_t(height) * 2;
    if (data.size() < at + size) cut_short(data.size(), "image", data.size() - at, size);
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col, at += 2) {
        out.image.set(row, col, Cell{data[at], data[at + 1]}, 1);
      }
    }
  }
  return out;
}

}  // namespace art

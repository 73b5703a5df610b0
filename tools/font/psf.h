// PC Screen Font files (PSF 1 and 2, as Linux console fonts ship them), with their Unicode table.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace font {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PsfFont {
  int glyph_count = 0;
  int width = 0;
  int height = 0;
  int bytes_per_row = 0;
  std::vector<std::uint8_t> bitmaps;  // glyph_count * height * bytes_per_row
  // The code points each glyph stands for (single code points only; sequences are dropped).
  std::vector<std::vector<char32_t>> unicode;

  std::span<const std::uint8_t> glyph(int index) const {
    const auto size = static_cast<std::size_t>(height * bytes_per_row);
    return std::span(bitmaps).subspan(static_cast<std::size_t>(index) * size, size);
  }
};

// Parses an uncompressed PSF file. Throws FontError.
PsfFont parse_psf(std::span<const std::uint8_t> data);

// Reads a file, decompressing it when it is gzip data (console fonts ship as .psf.gz).
std::vector<std::uint8_t> read_maybe_gzip(const std::string& path);

}  // namespace font

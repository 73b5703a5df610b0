#include "font/psf.h"

#include <zlib.h>

#include <memory>

namespace font {
namespace {

constexpr std::uint8_t PSF1_MAGIC[2] = {0x36, 0x04};
constexpr std::uint8_t PSF1_MODE512 = 0x01;
constexpr std::uint8_t PSF1_MODE_HAS_TABLE = 0x02;
constexpr std::uint8_t PSF1_MODE_SEQ = 0x04;
constexpr std::uint16_t PSF1_SEPARATOR = 0xFFFF;
constexpr std::uint16_t PSF1_START_SEQ = 0xFFFE;

constexpr std::uint8_t PSF2_MAGIC[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t PSF2_HAS_TABLE = 0x01;
constexpr std::uint8_t PSF2_SEPARATOR = 0xFF;
constexpr std::uint8_t PSF2_START_SEQ = 0xFE;

std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void take_bitmaps(PsfFont& font, std::span<const std::uint8_t> data, std::size_t offset) {
  const std::size_t size = static_cast<std::size_t>(font.glyph_count) *
                           static_cast<std::size_t>(font.height) *
                           static_cast<std::size_t>(font.bytes_per_row);
  if (offset > data.size() || data.size() - offset < size) throw FontError("font data cut short");
  font.bitmaps.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                      data.begin() + static_cast<std::ptrdiff_t>(offset + size));
  font.unicode.assign(static_cast<std::size_t>(font.glyph_count), {});
}

// One UTF-8 sequence from the PSF2 table; throws on malformed data.
char32_t decode_utf8(std::span<const std::uint8_t> d, std::size_t& at) {
  const std::uint8_t b = d[at++];
  int extra = 0;
  char32_t cp = 0;
  if (b < 0x80) return b;
  if ((b & 0xE0) == 0xC0)
    extra = 1, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0)
    extra = 2, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0)
    extra = 3, cp = b & 0x07;
  else
    throw FontError("malformed UTF-8 in the font's Unicode table");
  for (int i = 0; i < extra; ++i) {
    if (at >= d.size() || (d[at] & 0xC0) != 0x80) {
      throw FontError("malformed UTF-8 in the font's Unicode table");
    }
    cp = cp << 6 | (d[at++] & 0x3F);
  }
  return cp;
}

PsfFont parse_psf1(std::span<const std::uint8_t> data) {
  if (data.size() < 4) throw FontError("PSF 1 header cut short");
  const std::uint8_t mode = data[2];
  PsfFont font;
  font.glyph_count = (mode & PSF1_MODE512) ? 512 : 256;
  font.width = 8;
  font.bytes_per_row = 1;
  font.height = data[3];
  take_bitmaps(font, data, 4);
  if (!(mode & (PSF1_MODE_HAS_TABLE | PSF1_MODE_SEQ))) return font;
  std::size_t at = 4 + font.bitmaps.size();
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequence = false;
    while (true) {
      if (at + 2 > data.size()) throw FontError("the font's Unicode table is cut short");
      const std::uint16_t v = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (v == PSF1_SEPARATOR) break;
      if (v == PSF1_START_SEQ)
        in_sequence = true;
      else if (!in_sequence)
        font.unicode[static_cast<std::size_t>(glyph)].push_back(v);
    }
  }
  return font;
}

PsfFont parse_psf2(std::span<const std::uint8_t> data) {
  if (data.size() < 32) throw FontError("PSF 2 header cut short");
  const std::uint32_t header_size = le32(data, 8);
  const std::uint32_t flags = le32(data, 12);
  const std::uint32_t count = le32(data, 16);
  const std::uint32_t glyph_size = le32(data, 20);
  const std::uint32_t height = le32(data, 24);
  const std::uint32_t width = le32(data, 28);
  if (count == 0 || count > 65536 || height == 0 || height > 64 || width == 0 || width > 64) {
    throw FontError("PSF 2 header out of range");
  }
  PsfFont font;
  font.glyph_count = static_cast<int>(count);
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.bytes_per_row = static_cast<int>((width + 7) / 8);
  if (glyph_size != height * static_cast<std::uint32_t>(font.bytes_per_row)) {
    throw FontError("PSF 2 glyph size disagrees with its width and height");
  }
  take_bitmaps(font, data, header_size);
  if (!(flags & PSF2_HAS_TABLE)) return font;
  std::size_t at = header_size + font.bitmaps.size();
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequence = false;
    while (true) {
      if (at >= data.size()) throw FontError("the font's Unicode table is cut short");
      if (data[at] == PSF2_SEPARATOR) {
        ++at;
        break;
      }
      if (data[at] == PSF2_START_SEQ) {
        ++at;
        in_sequence = true;
        continue;
      }
      const char32_t cp = decode_utf8(data, at);
      if (!in_sequence) font.unicode[static_cast<std::size_t>(glyph)].push_back(cp);
    }
  }
  return font;
}

struct GzClose {
  void operator()(gzFile_s* f) const { gzclose(f); }
};

}  // namespace

PsfFont parse_psf(std::span<const std::uint8_t> data) {
  if (data.size() >= 2 && data[0] == PSF1_MAGIC[0] && data[1] == PSF1_MAGIC[1]) {
    return parse_psf1(data);
  }
  if (data.size() >= 4 && std::equal(PSF2_MAGIC, PSF2_MAGIC + 4, data.begin())) {
    return parse_psf2(data);
  }
  throw FontError("not a PSF font");
}

std::vector<std::uint8_t> read_maybe_gzip(const std::string& path) {
  // gzread passes data that is not gzip through unchanged.
  std::unique_ptr<gzFile_s, GzClose> file(gzopen(path.c_str(), "rb"));
  if (!file) throw FontError(path + ": cannot open");
  std::vector<std::uint8_t> out;
  std::uint8_t buf[16384];
  int n;
  while ((n = gzread(file.get(), buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  if (n < 0) throw FontError(path + ": cannot read");
  return out;
}

}  // namespace font

#include "font/vga_font_builder.h"

#include <algorithm>
#include <cstdio>

#include "font/cp437.h"

namespace font {
namespace {

std::string code_point(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string hex_code(int code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", code);
  return buf;
}

}  // namespace

GlyphTable build_glyph_table(const PsfFont& font) {
  if (font.width != 8 || font.height != 16) {
    throw FontError("font is " + std::to_string(font.width) + "x" + std::to_string(font.height) +
                    ", the VGA text mode needs 8x16");
  }
  if (font.glyph_count < 256) throw FontError("font has fewer than 256 glyphs");
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    const std::span<const std::uint8_t> g = font.glyph(code);
    std::copy(g.begin(), g.end(), table.glyphs[static_cast<std::size_t>(code)].begin());
    const char32_t want = CP437[static_cast<std::size_t>(code)];
    table.unicode[static_cast<std::size_t>(code)] = want;
    if (code == 0) {
      // Code 0 stands for no character; the adapter draws it as an empty glyph.
      if (std::any_of(g.begin(), g.end(), [](std::uint8_t b) { return b != 0; })) {
        throw FontError("glyph 0x00 is not empty");
      }
      continue;
    }
    const std::vector<char32_t>& has = font.unicode[static_cast<std::size_t>(code)];
    if (std::find(has.begin(), has.end(), want) == has.end()) {
      const std::string found = has.empty() ? "no code point" : code_point(has.front());
      throw FontError("glyph " + hex_code(code) + " is " + found + ", code page 437 has " +
                      code_point(want) + " there: the font is not in code page 437 order");
    }
  }
  return table;
}

std::string glyph_table_to_cpp(const GlyphTable& table, const std::string& source) {
  std::string out = "// Made by quillmoor-font from " + source +
                    " at build time.\n#include \"font/vga_font.h\"\n\nnamespace vga_font {\n\n"
                    "const char32_t unicode[256] = {\n";
  char buf[16];
  for (int code = 0; code < 256; ++code) {
    std::snprintf(buf, sizeof buf, "%s0x%04x,", code % 8 == 0 ? "    " : " ",
                  static_cast<unsigned>(table.unicode[static_cast<std::size_t>(code)]));
    out += buf;
    if (code % 8 == 7) out += '\n';
  }
  out += "};\n\n}  // namespace vga_font\n";
  return out;
}

std::string rom_font_to_cpp(const GlyphTable& table, const std::string& source) {
  std::string out = "// Made by quillmoor-font from " + source +
                    " at build time.\n#include \"pc/rom_font.h\"\n\nnamespace pc {\n\n"
                    "const std::uint8_t ROM_FONT_8X16[256][ROM_FONT_HEIGHT] = {\n";
  char buf[16];
  for (int code = 0; code < 256; ++code) {
    out += "    {";
    for (int row = 0; row < 16; ++row) {
      std::snprintf(buf, sizeof buf, "%s0x%02x", row ? ", " : "",
                    table.glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)]);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, "},  // 0x%02x\n", code);
    out += buf;
  }
  out += "};\n\n}  // namespace pc\n";
  return out;
}

}  // namespace font

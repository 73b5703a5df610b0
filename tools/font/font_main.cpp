// quillmoor-font FONT.psf[.gz] OUT.cpp: the build's converter of the console font into the table
// of the characters its codes draw; with --rom, into the glyphs of the emulated VGA's BIOS.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "font/psf.h"
#include "font/vga_font_builder.h"

int main(int argc, char** argv) {
  const bool rom = argc == 4 && std::string(argv[1]) == "--rom";
  if (argc != 3 && !rom) {
    std::cerr << "usage: quillmoor-font [--rom] FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  const char* font_path = argv[rom ? 2 : 1];
  const char* out_path = argv[rom ? 3 : 2];
  try {
    const std::string source = font_path;
    const font::GlyphTable table =
        font::build_glyph_table(font::parse_psf(font::read_maybe_gzip(source)));
    const std::string name = std::filesystem::path(source).filename();
    const std::string text =
        rom ? font::rom_font_to_cpp(table, name) : font::glyph_table_to_cpp(table, name);
    const std::string temp = std::string(out_path) + ".part";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) throw font::FontError(std::string(out_path) + ": cannot write");
    }
    std::filesystem::rename(temp, out_path);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << font_path << ": " << e.what() << '\n';
    return 1;
  }
}

// quillmoor-font FONT.psf[.gz] OUT.cpp: the build's converter of the console font into the
// VGA glyph table.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "font/psf.h"
#include "font/vga_font_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quillmoor-font FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  try {
    const std::string source = argv[1];
    const font::GlyphTable table =
        font::build_glyph_table(font::parse_psf(font::read_maybe_gzip(source)));
    const std::string text =
        font::glyph_table_to_cpp(table, std::filesystem::path(source).filename());
    const std::string temp = std::string(argv[2]) + ".part";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) throw font::FontError(std::string(argv[2]) + ": cannot write");
    }
    std::filesystem::rename(temp, argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
}

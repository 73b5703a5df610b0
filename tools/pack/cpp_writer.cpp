#include "pack/cpp_writer.h"

#include <cstdio>

namespace art {

std::string image_to_cpp(const Image& image, std::string_view symbol, std::string_view source) {
  std::string out;
  out.reserve(static_cast<std::size_t>(image.rows()) * COLUMNS * 14 + 512);
  out += "// Made by quillmoor-art from ";
  out += source;
  out += " at build time; change the art, not this file.\n";
  out += "#include \"content/images.h\"\n\nnamespace quillmoor {\n\nconst Cell ";
  out += symbol;
  out += '[';
  out += std::to_string(image.rows());
  out += " * IMAGE_COLUMNS] = {\n";
  char buf[32];
  for (int row = 0; row < image.rows(); ++row) {
    out += "    // row " + std::to_string(row) + "\n";
    for (int col = 0; col < COLUMNS; ++col) {
      const Cell c = image.at(row, col);
      std::snprintf(buf, sizeof buf, "%s{0x%02x, 0x%02x},", col % 8 == 0 ? "    " : " ", c.ch,
                    c.attr);
      out += buf;
      if (col % 8 == 7) out += '\n';
    }
  }
  out += "};\n\n}  // namespace quillmoor\n";
  return out;
}

}  // namespace art

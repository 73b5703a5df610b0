// Helpers for the art tests: byte strings, SAUCE records and cell lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art/ansi.h"

namespace art::test {

inline std::vector<std::uint8_t> bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

inline std::string sauce_record(int lines, std::uint8_t flags = 0x0C, int comments = 0,
                                int width = 80, std::uint8_t data_type = 1,
                                std::uint8_t file_type = 1) {
  std::string r = "SAUCE00";
  r += std::string("title").append(30, ' ');
  r += std::string("author").append(14, ' ');
  r += std::string("group").append(15, ' ');
  r += "19970601";
  r.append(4, '\0');  // file size: not checked
  r += static_cast<char>(data_type);
  r += static_cast<char>(file_type);
  r += static_cast<char>(width & 0xFF);
  r += static_cast<char>(width >> 8);
  r += static_cast<char>(lines & 0xFF);
  r += static_cast<char>(lines >> 8);
  r.append(4, '\0');
  r += static_cast<char>(comments);
  r += static_cast<char>(flags);
  r += std::string("IBM VGA").append(15, ' ');
  return r;
}

inline std::string comnt_block(const std::vector<std::string>& lines) {
  std::string out = "COMNT";
  for (std::string line : lines) out += line.append(64 - line.size(), ' ');
  return out;
}

inline Conversion convert_text(std::string_view s) {
  return convert(bytes(s));
}

// The characters of one row up to its last written cell; empty cells show as '.'.
inline std::string row_text(const Image& image, int row) {
  std::string s;
  for (int col = 0; col < COLUMNS; ++col) {
    const Cell c = image.at(row, col);
    s += is_empty(c) ? '.' : static_cast<char>(c.ch);
  }
  return s.substr(0, s.find_last_not_of('.') + 1);
}

}  // namespace art::test

// Reading PNG files back in tests, through libspng (Debian's libspng-dev): the pictures ansilove
// and the tools write. The one decoder every test uses; link quillmoor_test_png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/picture.h"

namespace support {

// 8-bit RGBA, four bytes a pixel, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

// Decodes a PNG to 8-bit RGBA; an error leaves the picture empty and says why.
Picture decode_png(const std::filesystem::path& path, std::string& error);

// The same as the rasterizer's pixels (alpha dropped), to compare with what it draws; nullopt
// and `error` on failure.
std::optional<render::Picture> read_png(const std::filesystem::path& path, std::string& error);

}  // namespace support

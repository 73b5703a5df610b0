// PNG files of pictures, through libspng: 8-bit RGB, no alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/picture.h"

namespace render {

// Writes the picture; on failure returns false and says why in `error`.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

// The picture as the bytes of a PNG file, as small as it stays exact: indexed (4 bits a pixel for
// up to 16 colours, 8 for up to 256) when its colours allow, else 8-bit RGB. nullopt and `error`
// on failure.
std::optional<std::vector<std::uint8_t>> encode_png(const Picture& picture, std::string& error);

// Reads any PNG libspng decodes, as 8-bit RGB (alpha dropped); nullopt and `error` on failure.
std::optional<Picture> read_png(const std::string& path, std::string& error);

}  // namespace render

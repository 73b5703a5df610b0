// PNG files of pictures, through libspng: 8-bit RGB, no alpha.
#pragma once

#include <optional>
#include <string>

#include "render/picture.h"

namespace render {

// Writes the picture; on failure returns false and says why in `error`.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

// Reads any PNG libspng decodes, as 8-bit RGB (alpha dropped); nullopt and `error` on failure.
std::optional<Picture> read_png(const std::string& path, std::string& error);

}  // namespace render

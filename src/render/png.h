// PNG files of pictures, as small as they stay exact: indexed (4 bits a pixel for up to 16
// colours, 8 for up to 256) when the colours allow, else 8-bit RGB; deflated through zlib.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/picture.h"
#include "render/rows.h"

namespace render {

// Where the bytes of a PNG go as they are made: false when they could not be written (the sink
// itself knows why).
using PngSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Encodes the rows one at a time, holding none of the picture: a source that does not name its
// colours is read once more first, to find them. False and `error` on failure; on a failed
// write, `error` is only "cannot write", the sink's owner knowing more.
bool encode_png(RowSource& rows, const PngSink& sink, std::string& error);

// The picture as the bytes of a PNG file; nullopt and `error` on failure.
std::optional<std::vector<std::uint8_t>> encode_png(const Picture& picture, std::string& error);

// Writes the picture; on failure returns false and says why in `error`.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

}  // namespace render

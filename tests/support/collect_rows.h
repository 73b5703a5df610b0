// Every row of a row source in one picture, to compare with a picture drawn whole. A test that
// includes this links quillmoor_render.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/rows.h"

namespace support {

inline render::Picture collect(render::RowSource& rows) {
  render::Picture out(std::max(0, rows.width()), std::max(0, rows.height()));
  for (int y = 0; y < out.height && out.width > 0; ++y) {
    const std::uint32_t* row = rows.row(y);
    std::copy(row, row + out.width,
              out.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(out.width)));
  }
  return out;
}

}  // namespace support

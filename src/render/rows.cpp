#include "render/rows.h"

#include <algorithm>

namespace render {

Picture collect(RowSource& rows) {
  Picture out(std::max(0, rows.width()), std::max(0, rows.height()));
  for (int y = 0; y < out.height && out.width > 0; ++y) {
    const std::uint32_t* row = rows.row(y);
    std::copy(row, row + out.width,
              out.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(out.width)));
  }
  return out;
}

}  // namespace render

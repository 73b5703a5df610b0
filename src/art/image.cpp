#include "art/image.h"

namespace art {

void Image::resize(int rows) {
  rows_ = rows;
  cells_.resize(index(rows, 0));
  lines_.resize(index(rows, 0));
}

void Image::set(int row, int col, Cell cell, int line) {
  cells_[index(row, col)] = cell;
  lines_[index(row, col)] = line;
}

std::vector<std::uint8_t> Image::to_bin() const {
  std::vector<std::uint8_t> out;
  out.reserve(cells_.size() * 2);
  for (Cell c : cells_) {
    out.push_back(c.ch);
    out.push_back(c.attr);
  }
  return out;
}

}  // namespace art

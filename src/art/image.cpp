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

Image Image::widened(int columns) const {
  if (columns <= columns_) return *this;
  Image out(columns);
  out.resize(rows_);
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < columns_; ++col) out.set(row, col, at(row, col), source_line(row, col));
  }
  return out;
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

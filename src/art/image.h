// A text-mode picture as a grid of cells, the form the converter produces: 80 columns unless the
// file gives another width.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace art {

// The width of the screen, and of every picture that gives no width of its own.
inline constexpr int COLUMNS = 80;

// One cell as display memory holds it: code page 437 character, then attribute
// (bits 0-3 foreground, 4-6 background, 7 blink or bright background).
struct Cell {
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline bool is_empty(Cell c) {
  return c.ch == 0 && c.attr == 0;
}

class Image {
 public:
  Image() = default;
  // An empty picture `columns` cells wide (at least 1).
  explicit Image(int columns) : columns_(columns) {}

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  // The 1-based source line that wrote the cell, 0 if the cell was never written.
  int source_line(int row, int col) const { return lines_[index(row, col)]; }
  // Row by row, columns() cells each.
  std::span<const Cell> cells() const { return cells_; }

  // Grows or shrinks the picture; new rows are empty.
  void resize(int rows);
  void set(int row, int col, Cell cell, int line);
  void clear() { resize(0); }

  // The same picture in `columns` columns (not fewer than it has): empty cells on the right.
  Image widened(int columns) const;

  // The raw .bin form: rows of columns() x 2 bytes, character then attribute.
  std::vector<std::uint8_t> to_bin() const;

 private:
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(col);
  }
  int columns_ = COLUMNS;
  int rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<int> lines_;
};

}  // namespace art

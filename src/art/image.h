// A text-mode picture as a grid of 80-column cells, the form the converter produces.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace art {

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
  int rows() const { return rows_; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  // The 1-based source line that wrote the cell, 0 if the cell was never written.
  int source_line(int row, int col) const { return lines_[index(row, col)]; }
  std::span<const Cell> cells() const { return cells_; }

  // Grows or shrinks the picture; new rows are empty.
  void resize(int rows);
  void set(int row, int col, Cell cell, int line);
  void clear() { resize(0); }

  // The raw .bin form: rows of 160 bytes, character then attribute.
  std::vector<std::uint8_t> to_bin() const;

 private:
  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>(row) * COLUMNS + static_cast<std::size_t>(col);
  }
  int rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<int> lines_;
};

}  // namespace art

// The built-in content: the cell format of every screen image, the fourteen images and the
// catalogue of the thirteen pages. Constant data, compiled into the program.
#pragma once

#include <cstdint>

namespace quillmoor {

// One text-mode character cell, laid out as display memory holds it: the code page 437
// character, then the attribute (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t ch;
  std::uint8_t attr;
};
static_assert(sizeof(Cell) == 2);

// An image row has the layout of a display memory row: 80 cells, 160 bytes.
inline constexpr int IMAGE_COLUMNS = 80;
inline constexpr int ROW_BYTES = IMAGE_COLUMNS * 2;

struct PageEntry {
  std::uint8_t col;    // first cell of the selection bar, one left of the label
  std::uint8_t row;    // label row, 0-2
  std::uint8_t spare;  // always 0
  std::uint8_t width;  // cells under the bar: label length + 2
  std::uint8_t rows;   // rows of the page image that are shown
  const Cell* image;   // first cell of the page image
  std::uint8_t left;
  std::uint8_t right;
  std::uint8_t up;
  std::uint8_t down;
};

inline constexpr int MENU_IMAGE_ROWS = 26;  // 25 shown, the 26th empty
inline constexpr int PAGE_COUNT = 13;

extern const Cell menu_image[MENU_IMAGE_ROWS * IMAGE_COLUMNS];
extern const PageEntry page_table[PAGE_COUNT];

}  // namespace quillmoor

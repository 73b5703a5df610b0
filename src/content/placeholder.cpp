// PLACEHOLDER content, to be replaced by the images converted from the art sources: the menu's
// blank menu image, blank pages of the right heights, and the catalogue.
#include "content/content.h"

namespace quillmoor {
namespace {

template <int Rows>
struct Image {
  Cell cells[Rows * IMAGE_COLUMNS];
  constexpr Image(const char* title) : cells{} {
    for (int i = 0; title[i]; ++i)
      cells[2 * IMAGE_COLUMNS + 2 + i] = {std::uint8_t(title[i]), 0x0F};
    for (int r = 4; r < Rows && r < 24; ++r) cells[r * IMAGE_COLUMNS + 2] = {'|', 0x08};
  }
};

constexpr Image<36> editorial("editorial");
constexpr Image<25> results("results");
constexpr Image<218> tutorial("tutorial");
constexpr Image<56> hall_of_fame("hall of fame");
constexpr Image<23> ansi1("ansi 1");
constexpr Image<24> ansi2("ansi 2");
constexpr Image<24> ansi3("ansi 3");
constexpr Image<24> ansi4("ansi 4");
constexpr Image<18> ansi5("ansi 5");
constexpr Image<24> ascii1("ascii 1");
constexpr Image<22> ascii2("ascii 2");
constexpr Image<18> ascii3("ascii 3");
constexpr Image<15> ascii4("ascii 4");

}  // namespace

const Cell menu_image[MENU_IMAGE_ROWS * IMAGE_COLUMNS] = {};
const PageEntry page_table[PAGE_COUNT] = {
    {12, 0, 0, 11, 36, editorial.cells, 0, 1, 0, 4},
    {23, 0, 0, 9, 25, results.cells, 0, 2, 1, 5},
    {32, 0, 0, 10, 217, tutorial.cells, 1, 3, 2, 6},
    {42, 0, 0, 14, 56, hall_of_fame.cells, 2, 3, 3, 7},
    {12, 1, 0, 9, 23, ansi1.cells, 4, 5, 0, 9},
    {21, 1, 0, 11, 24, ansi2.cells, 4, 6, 1, 10},
    {32, 1, 0, 7, 24, ansi3.cells, 5, 7, 2, 11},
    {39, 1, 0, 12, 24, ansi4.cells, 6, 8, 3, 12},
    {51, 1, 0, 9, 18, ansi5.cells, 7, 8, 3, 12},
    {12, 2, 0, 17, 24, ascii1.cells, 9, 10, 4, 9},
    {29, 2, 0, 10, 22, ascii2.cells, 9, 11, 5, 10},
    {39, 2, 0, 6, 18, ascii3.cells, 10, 12, 6, 11},
    {45, 2, 0, 7, 15, ascii4.cells, 11, 12, 7, 12},
};

}  // namespace quillmoor

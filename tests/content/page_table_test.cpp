// The compiled catalogue and images, as the menu and the page viewer use them.
#include <gtest/gtest.h>

#include <set>

#include "content/images.h"

namespace quillmoor {
namespace {

bool row_is_empty(const Cell* image, int row) {
  for (int col = 0; col < IMAGE_COLUMNS; ++col) {
    const Cell c = image[row * IMAGE_COLUMNS + col];
    if (c.ch != 0 || c.attr != 0) return false;
  }
  return true;
}

TEST(PageTable, EdgesKeepTheSelection) {
  for (int r : {0, 4, 9}) EXPECT_EQ(page_table[r].left, r) << r;
  for (int r : {3, 8, 12}) EXPECT_EQ(page_table[r].right, r) << r;
  for (int r : {0, 1, 2, 3}) EXPECT_EQ(page_table[r].up, r) << r;
  for (int r : {9, 10, 11, 12}) EXPECT_EQ(page_table[r].down, r) << r;
}

TEST(PageTable, UpAndDownAreNotInverseEverywhere) {
  EXPECT_EQ(page_table[8].up, 3);
  EXPECT_EQ(page_table[page_table[8].up].down, 7);
  EXPECT_EQ(page_table[8].down, 12);
  EXPECT_EQ(page_table[page_table[8].down].up, 7);
}

TEST(PageTable, StillAndScrolledPages) {
  EXPECT_EQ(page_table[1].rows, 25);  // the tallest page that is shown still
  int shortest_scrolled = 256;
  for (const PageEntry& e : page_table) {
    if (e.rows > 25) shortest_scrolled = std::min<int>(shortest_scrolled, e.rows);
    EXPECT_GE(e.rows, 15);
    EXPECT_LE(e.rows, 217);
  }
  EXPECT_EQ(shortest_scrolled, page_table[0].rows);
  EXPECT_EQ(page_table[0].rows, 36);
}

TEST(PageTable, EveryRecordHasItsOwnImage) {
  std::set<const Cell*> images;
  for (const PageEntry& e : page_table) {
    ASSERT_NE(e.image, nullptr);
    images.insert(e.image);
    EXPECT_EQ(e.spare, 0);
  }
  EXPECT_EQ(images.size(), static_cast<std::size_t>(PAGE_COUNT));
  EXPECT_EQ(page_table[2].image, tutorial_image);
}

TEST(PageTable, BarsStayInTheLabelRows) {
  for (const PageEntry& e : page_table) {
    EXPECT_LE(e.row, 2);
    EXPECT_LE(e.col + e.width, IMAGE_COLUMNS);
    // The cell before the label is a blank in the normal attribute.
    const Cell before = menu_image[e.row * IMAGE_COLUMNS + e.col];
    EXPECT_EQ(before.ch, 0x20);
    EXPECT_EQ(before.attr, 0x07);
  }
  // The last bar of each row ends on an empty cell; painting it gives character 0, a blank.
  for (int r : {3, 8, 12}) {
    const PageEntry& e = page_table[r];
    const Cell end = menu_image[e.row * IMAGE_COLUMNS + e.col + e.width - 1];
    EXPECT_EQ(end.ch, 0);
    EXPECT_EQ(end.attr, 0);
  }
}

TEST(Images, RowsThatAreNeverShownAreEmpty) {
  EXPECT_TRUE(row_is_empty(menu_image, MENU_IMAGE_ROWS - 1));
  EXPECT_TRUE(row_is_empty(tutorial_image, 217));
  EXPECT_EQ(page_table[2].rows, 217);
}

TEST(Images, MenuHasNoColourTwo) {
  for (const Cell& c : menu_image) {
    if (c.ch == 0 && c.attr == 0) continue;
    EXPECT_NE(c.attr & 0x0F, 2);
    EXPECT_NE(c.attr >> 4 & 7, 2);
  }
}

}  // namespace
}  // namespace quillmoor

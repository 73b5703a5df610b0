// Files in the byte forms that ANSI editors save, converted end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "art/ansi.h"
#include "test_util.h"

namespace art {
namespace {

using test::row_text;

Conversion convert_fixture(const std::string& name) {
  std::ifstream in(std::string(QUILLMOOR_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  return convert(data);
}

TEST(Fixtures, AbsoluteCursorPositioning) {
  const Conversion conv = convert_fixture("absolute-positioning.ans");
  ASSERT_TRUE(conv.sauce);
  EXPECT_EQ(conv.image.rows(), 6);
  EXPECT_EQ(conv.image.at(0, 0), (Cell{0xC9, 0x1F}));
  EXPECT_EQ(conv.image.at(0, 11), (Cell{0xBB, 0x1F}));
  EXPECT_EQ(row_text(conv.image, 1).substr(1, 10), " absolute ");
  EXPECT_EQ(conv.image.at(1, 2), (Cell{'a', 0x1E}));
  EXPECT_EQ(conv.image.at(2, 19), (Cell{0xB0, 0x03}));
  EXPECT_TRUE(is_empty(conv.image.at(2, 18)));
  EXPECT_EQ(conv.image.at(4, 69), (Cell{'t', 0x08}));
  for (int col = 0; col < COLUMNS; ++col) EXPECT_TRUE(is_empty(conv.image.at(5, col)));
}

TEST(Fixtures, RunsSaveRestoreAndComments) {
  const Conversion conv = convert_fixture("save-restore-comments.ans");
  ASSERT_TRUE(conv.sauce);
  EXPECT_EQ(conv.sauce->comments,
            (std::vector<std::string>{"drawn for the converter's tests", "second comment line"}));
  EXPECT_EQ(conv.image.rows(), 3);
  EXPECT_EQ(conv.image.at(0, 0), (Cell{0xDC, 0x09}));
  EXPECT_EQ(conv.image.at(0, 3), (Cell{0xDF, 0x31}));
  EXPECT_EQ(conv.image.at(0, 9), (Cell{'s', 0x1B}));
  EXPECT_EQ(conv.image.at(1, 0), (Cell{0xFE, 0x05}));
  EXPECT_EQ(conv.image.at(1, 1), (Cell{'!', 0x0F}));  // written after the restore
  EXPECT_EQ(conv.image.at(1, 11), (Cell{0xB2, 0x5D}));
  EXPECT_EQ(conv.image.at(2, 0), (Cell{'i', 0x70}));
  EXPECT_EQ(conv.image.at(2, 7), (Cell{'b', 0x49}));
}

TEST(Fixtures, LineEndsAndEndMarkDoNotChangeThePicture) {
  const Conversion lf = convert_fixture("no-sauce-lf.ans");
  const Conversion crlf = convert_fixture("no-sauce-crlf.ans");
  EXPECT_FALSE(lf.sauce);
  EXPECT_FALSE(crlf.sauce);
  EXPECT_EQ(lf.image.rows(), 3);
  EXPECT_EQ(lf.image.to_bin(), crlf.image.to_bin());
  EXPECT_EQ(row_text(lf.image, 0), "  .-~~-.   plain text");
  EXPECT_EQ(lf.image.at(1, 11), (Cell{'g', 0x0A}));
}

TEST(Fixtures, IceColours) {
  const Conversion conv = convert_fixture("ice-colours.ans");
  ASSERT_TRUE(conv.sauce);
  EXPECT_TRUE(conv.sauce->ice_colours());
  EXPECT_EQ(conv.image.at(0, 0), (Cell{'b', 0x97}));
  EXPECT_EQ(conv.image.at(0, 18), (Cell{'w', 0xCF}));
  EXPECT_EQ(conv.image.at(1, 0), (Cell{0xDB, 0xE0}));
}

TEST(Fixtures, FullRowsWrap) {
  const Conversion conv = convert_fixture("wrap.ans");
  EXPECT_EQ(conv.image.rows(), 4);
  EXPECT_EQ(conv.image.at(0, 79).attr, 0x19);
  EXPECT_EQ(conv.image.at(1, 0).attr, 0x03);
  EXPECT_EQ(row_text(conv.image, 2), "end");
  for (int col = 0; col < COLUMNS; ++col) EXPECT_TRUE(is_empty(conv.image.at(3, col)));
}

}  // namespace
}  // namespace art

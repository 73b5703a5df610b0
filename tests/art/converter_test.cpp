/*
 * Feeds short byte strings to the ANSI art converter and checks the image, the SAUCE data or the
 * error that comes back. Two tables carry the bulk: one of inputs that convert, with the row count
 * and chosen cells, and one of inputs that must be refused, with the source line and part of the
 * message. A loop over each table converts every entry on its own, so no cursor or colour state
 * passes between entries. The remaining tests cover what a table entry can't express: whole colour
 * ranges, SAUCE fields, the .bin layout, the row limit option and the source line kept for each
 * cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/ansi.h"
#include "test_util.h"

namespace art {
namespace {

using test::bytes;
using test::convert_text;
using test::row_text;
using test::sauce_record;

// One cell to look up, with row and col counted from 0, unlike the cursor positions in the escape
// sequences, which count from 1. ESC[3;5H followed by A is therefore expected at {2, 4}. A cell
// nothing was drawn in is written as ch 0 with attr 0.
struct Expect {
  int row, col;
  std::uint8_t ch, attr;
};

// The input is a std::string because art may hold zero bytes, so such an entry must give its
// length, as in std::string("A\0B", 3); a bare literal would end at the zero. Only the listed
// cells are compared. An empty list leaves the row count as the sole check.
struct Case {
  const char* name;
  std::string input;
  int rows;
  std::vector<Expect> cells;
};

std::string repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// Holds both bytes that open a sequence, ESC and the bracket. Being a std::string, it also makes
// the + chains in the tables concatenate instead of adding pointers. Entries that need ESC without
// the bracket spell out \x1b themselves.
const std::string ESC = "\x1b[";

// Attributes hold the background in the high four bits and the foreground in the low four. For
// 1;31;44;7 the colours are red 4 and blue 1: inverse swaps them to 0x41, and bold stays with the
// foreground as 8, giving 0x49. For 5;44;7 the swap gives 0x71 and blink stays on top as 0x80, so
// 0xF1. With iCE colours that bit belongs to the background colour and moves with it, so 0x97
// turns into 0x79.
std::vector<Case> cases() {
  // The row count follows what was drawn, not where the cursor went: a line end after the last
  // character adds nothing unless SAUCE lines asks for that row. A full row puts the cursor at
  // column 0 of the next one before the following byte acts. So 80 characters and CR LF leave row
  // 1 empty and put Y on row 2, while 80 characters and ESC[A go back up to row 0 and overwrite
  // its first cell.
  return {
      // Colours and attributes.
      {"default attribute", "A", 1, {{0, 0, 'A', 0x07}}},
      {"sgr 0 resets everything", ESC + "1;5;7;31;44mA" + ESC + "0mB", 1, {{0, 1, 'B', 0x07}}},
      {"sgr 1 bold foreground",
       ESC + "1mA" + ESC + "34mB",
       1,
       {{0, 0, 'A', 0x0F}, {0, 1, 'B', 0x09}}},
      {"sgr 1 twice stays bold", ESC + "1;1;31mA", 1, {{0, 0, 'A', 0x0C}}},
      {"reset and colours in one sequence", ESC + "0;1;34mA", 1, {{0, 0, 'A', 0x09}}},
      {"sgr 5 is the blink bit", ESC + "5;44mA", 1, {{0, 0, 'A', 0x97}}},
      {"sgr 7 swaps the colours", ESC + "31;44;7mA", 1, {{0, 0, 'A', 0x41}}},
      {"sgr 7 keeps bold on the foreground", ESC + "1;31;44;7mA", 1, {{0, 0, 'A', 0x49}}},
      {"sgr 7 of blink keeps the blink bit", ESC + "5;44;7mA", 1, {{0, 0, 'A', 0xF1}}},
      {"sgr 22 ends bold", ESC + "1;31m" + ESC + "22mA", 1, {{0, 0, 'A', 0x04}}},
      {"sgr 25 ends blink", ESC + "5;44m" + ESC + "25mA", 1, {{0, 0, 'A', 0x17}}},
      {"sgr 27 ends inverse", ESC + "31;7m" + ESC + "27mA", 1, {{0, 0, 'A', 0x04}}},
      {"sgr 39 default foreground keeps bold",
       ESC + "1;31;44m" + ESC + "39mA",
       1,
       {{0, 0, 'A', 0x1F}}},
      {"sgr 49 default background", ESC + "31;44m" + ESC + "49mA", 1, {{0, 0, 'A', 0x04}}},
      {"black on black is an empty cell", ESC + "30mAB", 1, {{0, 0, 0, 0}, {0, 1, 0, 0}}},
      {"character 0 is a blank", std::string("A\0B", 3), 1, {{0, 1, 0x20, 0x07}}},
      {"glyph bytes below 0x20 are characters",
       "\x01\x07\x08",
       1,
       {{0, 0, 0x01, 0x07}, {0, 1, 0x07, 0x07}, {0, 2, 0x08, 0x07}}},

      // Cursor forward and back.
      {"cuf default 1", "A" + ESC + "CB", 1, {{0, 2, 'B', 0x07}, {0, 1, 0, 0}}},
      {"cuf 0 means 1", "A" + ESC + "0CB", 1, {{0, 2, 'B', 0x07}}},
      {"cuf n", "A" + ESC + "5CB", 1, {{0, 6, 'B', 0x07}}},
      {"cuf stops past column 80: the next byte wraps",
       "A" + ESC + "200CB",
       2,
       {{1, 0, 'B', 0x07}}},
      {"cuf huge count is bounded", ESC + "4294967295CB", 2, {{1, 0, 'B', 0x07}}},
      {"cub default 1", "AB" + ESC + "DC", 1, {{0, 1, 'C', 0x07}}},
      {"cub stops at column 0", "AB" + ESC + "9DC", 1, {{0, 0, 'C', 0x07}, {0, 1, 'B', 0x07}}},
      // Up and down.
      {"cuu default 1", "\n\nA" + ESC + "AB", 3, {{1, 1, 'B', 0x07}}},
      {"cuu stops at row 0", "A" + ESC + "9AB", 1, {{0, 1, 'B', 0x07}}},
      {"cud n", "A" + ESC + "2BB", 3, {{2, 1, 'B', 0x07}}},
      // Absolute positions count from 1.
      {"cup row and column", ESC + "3;5HA", 3, {{2, 4, 'A', 0x07}}},
      {"cup without parameters is home", "XY\n" + ESC + "HA", 1, {{0, 0, 'A', 0x07}}},
      {"cup row only", ESC + "3HA", 3, {{2, 0, 'A', 0x07}}},
      {"cup column only", ESC + ";5HA", 1, {{0, 4, 'A', 0x07}}},
      {"hvp is cup", ESC + "2;3fA", 2, {{1, 2, 'A', 0x07}}},
      {"cup at column 80 then wrap", ESC + "1;80HAB", 2, {{0, 79, 'A', 0x07}, {1, 0, 'B', 0x07}}},
      // Save and restore.
      {"restore returns to the saved place",
       "A" + ESC + "sB\n\nC" + ESC + "uD",
       3,
       {{0, 1, 'D', 0x07}, {2, 0, 'C', 0x07}}},
      {"restore without save goes home", "AB" + ESC + "uC", 1, {{0, 0, 'C', 0x07}}},
      {"save keeps the place, not the colour",
       ESC + "31m" + ESC + "s" + ESC + "0m" + ESC + "uA",
       1,
       {{0, 0, 'A', 0x07}}},
      // Wrap, CR and LF.
      {"80 characters wrap to the next row",
       repeat('X', 80) + "Y",
       2,
       {{0, 79, 'X', 0x07}, {1, 0, 'Y', 0x07}}},
      {"CR LF after a full row leaves an empty row",
       repeat('X', 80) + "\r\nY",
       3,
       {{1, 0, 0, 0}, {2, 0, 'Y', 0x07}}},
      {"an escape sequence after a full row wraps first",
       repeat('X', 80) + ESC + "AY",
       1,
       {{0, 0, 'Y', 0x07}}},
      {"LF alone starts a row at column 0", "AB\nC", 2, {{1, 0, 'C', 0x07}}},
      {"CR LF starts a row at column 0", "AB\r\nC", 2, {{1, 0, 'C', 0x07}}},
      {"CR at column 0 changes nothing", "\rA", 1, {{0, 0, 'A', 0x07}}},
      {"trailing line ends add no rows", "A\r\n\r\n\r\n", 1, {{0, 0, 'A', 0x07}}},
      // Clear screen.
      {"ESC[2J starts the picture afresh",
       "XYZ\nQ" + ESC + "2JA",
       1,
       {{0, 0, 'A', 0x07}, {0, 1, 0, 0}}},
      // End of file and SAUCE.
      {"0x1A ends the art",
       "A\x1a"
       "B",
       1,
       {{0, 1, 0, 0}}},
      {"SAUCE lines add unwritten rows the cursor reached",
       "A\r\n\x1a" + sauce_record(2),
       2,
       {{1, 0, 0, 0}}},
      {"SAUCE lines 0 means not given", "A\r\nB\x1a" + sauce_record(0), 2, {{1, 0, 'B', 0x07}}},
      {"COMNT block before SAUCE",
       "A\x1a" + test::comnt_block({"one", "two"}) + sauce_record(1, 0x0C, 2),
       1,
       {{0, 0, 'A', 0x07}}},
      {"bytes between 0x1A and SAUCE are not art",
       "A\x1a"
       "junk" +
           sauce_record(1),
       1,
       {{0, 1, 0, 0}}},
      {"iCE colours: sgr 5 is a bright background",
       ESC + "5;44mA\x1a" + sauce_record(1, 0x0D),
       1,
       {{0, 0, 'A', 0x97}}},
      {"iCE colours: inverse of a bright background",
       ESC + "5;44;7mA\x1a" + sauce_record(1, 0x0D),
       1,
       {{0, 0, 'A', 0x79}}},
      // A SAUCE record may give the rows of an art that writes none: a blank picture.
      {"SAUCE lines over art of line ends only", "\r\n\x1a" + sauce_record(2), 2, {}},
  };
}

TEST(Converter, Cases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Declared outside the macro, whose statement has a scope of its own, so that the result can
    // be read afterwards.
    Conversion conv;
    ASSERT_NO_THROW(conv = convert_text(c.input));
    // A fatal check, so cells are looked up only in an image of the expected height. It leaves the
    // whole test, not just this entry, so later entries don't run after a failure here.
    ASSERT_EQ(conv.image.rows(), c.rows);
    for (const Expect& e : c.cells) {
      const Cell got = conv.image.at(e.row, e.col);
      EXPECT_EQ(got.ch, e.ch) << "row " << e.row << " col " << e.col;
      EXPECT_EQ(got.attr, e.attr) << "row " << e.row << " col " << e.col;
    }
  }
}

// Each colour is tried as foreground and as background, because ANSI and text mode number them
// differently. For n = 1, red, 31;47 must give 0x74 and 41;1;37 must give 0x4F. The other colour
// is set to white in both, so no pair is black on black, which would become an empty cell.
TEST(Converter, EveryColourSgr) {
  // ANSI colour order (black red green yellow blue magenta cyan white) to text-mode numbers.
  const int vga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    const std::string fg = ESC + std::to_string(30 + n) + ";47mA";
    EXPECT_EQ(convert_text(fg).image.at(0, 0).attr, 0x70 | vga[n]);
    const std::string bg = ESC + std::to_string(40 + n) + ";1;37mA";
    EXPECT_EQ(convert_text(bg).image.at(0, 0).attr, vga[n] << 4 | 0x0F);
  }
}

TEST(Converter, CharacterZeroExactlyWithAttributeZero) {
  // Every colour pair over character 0 and a block: the pair rule holds in every cell.
  std::string art;
  for (int fg = 0; fg < 8; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      // The leading 0 clears the previous pair before the new one is set.
      art += ESC + "0;" + std::to_string(30 + fg) + ";" + std::to_string(40 + bg) + "m";
      // The length 2 is needed because the literal starts with a zero byte. The 64 pairs draw 128
      // cells, so the art wraps after 80 and ends on a second row.
      art += std::string("\0\xdb", 2);
    }
  }
  const Image image = convert_text(art).image;
  for (Cell c : image.cells()) EXPECT_EQ(c.ch == 0, c.attr == 0);
  // The first pair is black on black, so its two cells come out empty, the block as well as
  // character 0. In the other pairs the attribute isn't 0, so character 0 has to be stored as
  // something else, a blank.
  EXPECT_TRUE(is_empty(image.at(0, 0)));
  EXPECT_TRUE(is_empty(image.at(0, 1)));
}

// The third argument of sauce_record is the comment count and has to agree with the two lines in
// the COMNT block. Flags 0x0D have the lowest bit set, which turns on iCE colours. The text fields
// must come back without the padding that fills them in the record.
TEST(Converter, SauceFieldsAndComments) {
  const Conversion conv =
      convert_text("A\x1a" + test::comnt_block({"first", "second"}) + sauce_record(1, 0x0D, 2));
  ASSERT_TRUE(conv.sauce);
  EXPECT_EQ(conv.sauce->title, "title");
  EXPECT_EQ(conv.sauce->author, "author");
  EXPECT_EQ(conv.sauce->group, "group");
  EXPECT_EQ(conv.sauce->date, "19970601");
  EXPECT_EQ(conv.sauce->width, 80);
  EXPECT_EQ(conv.sauce->lines, 1);
  EXPECT_TRUE(conv.sauce->ice_colours());
  EXPECT_EQ(conv.sauce->font, "IBM VGA");
  EXPECT_EQ(conv.sauce->comments, (std::vector<std::string>{"first", "second"}));
  // Art without a record still converts and leaves sauce empty.
  EXPECT_FALSE(convert_text("A").sauce);
}

// A cell takes two bytes and a row 80 cells, so cell (row, col) starts at (row * 80 + col) * 2 and
// row 1 starts at 160. Bold red gives 8 + 4 = 0x0C. The undrawn cell after A is written as 0, not
// as a space.
TEST(Converter, BinIsRowsOfCharacterThenAttribute) {
  const Image image = convert_text("\x1b[1;31mA\r\n\x1b[0mB").image;
  const std::vector<std::uint8_t> bin = image.to_bin();
  ASSERT_EQ(bin.size(), 2u * 160);
  EXPECT_EQ(bin[0], 'A');
  EXPECT_EQ(bin[1], 0x0C);
  EXPECT_EQ(bin[2], 0);
  EXPECT_EQ(bin[160], 'B');
  EXPECT_EQ(bin[161], 0x07);
}

// The line counts from 1 in the input, not in the image, and message_part needs to occur only
// somewhere in the message.
struct ErrorCase {
  const char* name;
  std::string input;
  int line;
  const char* message_part;
};

std::vector<ErrorCase> error_cases() {
  const std::string lines = "one\r\ntwo\r\n";  // errors after it are on line 3
  return {
      {"unknown final byte", lines + ESC + "5X", 3, "unsupported escape sequence ESC[5X"},
      {"erase in line", "A" + ESC + "K", 1, "unsupported escape sequence ESC[K"},
      {"erase display other than 2", ESC + "J", 1, "only ESC[2J"},
      {"ESC not followed by [",
       lines + "\x1b"
               "7",
       3, "not a CSI sequence"},
      {"ESC at the end", "A\x1b", 1, "not a CSI sequence"},
      {"sequence cut off", "A\n" + ESC + "12", 2, "cut off"},
      {"sequence cut off by 0x1A", ESC + "1;3\x1a", 1, "cut off"},
      {"line feed inside a sequence", ESC + "1\n;31m", 1, "unexpected byte 0x0a"},
      {"intermediate byte", ESC + "1 q", 1, "unexpected byte 0x20"},
      {"private parameter", ESC + "?7h", 1, "private escape sequence"},
      {"14 parameter bytes", ESC + "0;0;0;0;0;0031m", 1, "longer than 13"},
      {"bare ESC[m", ESC + "m", 1, "ESC[m without a parameter"},
      {"empty SGR parameter", ESC + "31;;44m", 1, "empty SGR parameter"},
      {"trailing empty SGR parameter", ESC + "31;m", 1, "empty SGR parameter"},
      {"unsupported SGR", lines + ESC + "4m", 3, "unsupported SGR parameter 4"},
      {"256 colour SGR", ESC + "38;5;2m", 1, "unsupported SGR parameter 38"},
      {"cup at row 0", ESC + "0;1H", 1, "count from 1"},
      {"cup at column 0", ESC + "1;0H", 1, "count from 1"},
      {"cup beyond column 80", ESC + "1;81H", 1, "column beyond 80"},
      {"cup with three parameters", ESC + "1;2;3H", 1, "at most two"},
      {"cuf with two parameters", ESC + "1;2C", 1, "one parameter"},
      {"save with a parameter", ESC + "1s", 1, "no parameters"},
      {"number too large", ESC + "4294967296C", 1, "too large"},
      {"lone CR", lines + "AB\rC", 3, "carriage return"},
      {"tab", "A\tB", 1, "tab"},
      {"reverse video of bold on bright ground", ESC + "1;5;44;7mA\x1a" + sauce_record(1, 0x0D), 1,
       "reverse video"},
      {"cursor beyond the rows an image may have", ESC + "99999999B", 1, "beyond the 255 rows"},
      {"a position far beyond the rows is named as asked", ESC + "99999999;1H", 1,
       "row 99999999, beyond the 255"},
      {"art beyond the rows an image may have", repeat('\n', 255) + "A", 256, "beyond the 255"},
      {"line feeds beyond the rows an image may have", repeat('\n', 256), 256, "beyond the 255"},
      // SAUCE disagreements are reported on the line where the record starts.
      {"SAUCE width", lines + "\x1a" + sauce_record(1, 0x0C, 0, 40), 3, "SAUCE width 40"},
      {"SAUCE lines fewer than the art", lines + "\x1a" + sauce_record(1), 3,
       "SAUCE lines 1 but the art fills 2"},
      {"SAUCE lines more than the art reaches", "A\x1a" + sauce_record(3), 1,
       "SAUCE lines 3 but the art ends on row 1"},
      {"SAUCE lines beyond the limit", "A\x1a" + sauce_record(300), 1, "more than the 255"},
      {"SAUCE comment count without COMNT", "A\x1a" + sauce_record(1, 0x0C, 1), 1,
       "no COMNT block"},
      {"SAUCE without 0x1A", "A" + sauce_record(1), 1, "without the 0x1A"},
      {"SAUCE of a non-text file", "A\x1a" + sauce_record(1, 0, 0, 80, 5, 0), 1,
       "not ASCII or ANSi"},
      // No rows is no picture; a record that lost its end would lose its lines and flags.
      {"empty file", "", 1, "draws nothing"},
      {"line ends only", "\r\n\r\n", 1, "draws nothing"},
      {"only a SAUCE record", "\x1a" + sauce_record(0), 1, "draws nothing"},
      {"SAUCE record cut short", "A\r\n\x1a" + sauce_record(1).substr(0, 100), 2,
       "SAUCE record cut short"},
      {"SAUCE record not at the end", "A\x1a" + sauce_record(1) + "x", 1,
       "not at the end of the file"},
      {"SAUCE of unknown version", "A\x1a" + std::string("SAUCE01") + sauce_record(1).substr(7), 1,
       "unknown version"},
  };
}

TEST(Converter, Errors) {
  for (const ErrorCase& c : error_cases()) {
    SCOPED_TRACE(c.name);
    try {
      convert_text(c.input);
      // Reached only when nothing was thrown. The failure isn't fatal, so the remaining entries
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const FormatError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

// The limit is inclusive: two rows pass with max_rows 2 and a third throws.
TEST(Converter, RowLimitIsAnOption) {
  Options options;
  options.max_rows = 2;
  EXPECT_EQ(convert(bytes("A\nB"), options).image.rows(), 2);
  EXPECT_THROW(convert(bytes("A\nB\nC"), options), FormatError);
}

TEST(Converter, SourceLineOfEachCell) {
  const Image image = convert_text("A\r\nB\n\n\x1b[1;5HC").image;
  EXPECT_EQ(image.source_line(0, 0), 1);
  EXPECT_EQ(image.source_line(1, 0), 2);
  EXPECT_EQ(image.source_line(0, 4), 4);
  EXPECT_EQ(image.source_line(0, 1), 0);
  EXPECT_EQ(row_text(image, 0), "A...C");
}

}  // namespace
}  // namespace art

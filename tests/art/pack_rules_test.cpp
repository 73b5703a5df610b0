// Each rule of the pack fails on a small image that breaks it, and holds on one that keeps it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pack/catalogue.h"
#include "pack/pack.h"
#include "test_util.h"

namespace art::pack {
namespace {

// Builds images cell by cell, breaks them in one place and checks which message check_cells,
// check_sauce or check_catalogue gives. good_menu is the shared base: it keeps the menu's rules,
// so a message comes from the change a test made to it. good_table plays the same part for the
// catalogue, whose bars and neighbours are checked against the labels of that menu. Images are
// looked up by file stem, and the name must exist because the result is dereferenced.
const PackImage& image_named(std::string_view stem) {
  return *find(stem);
}

Image blank_image(int rows) {
  Image image;
  image.resize(rows);
  return image;
}

// Rows run up to but not including to_row. The last argument of set is the source line a problem
// would report, here the row counted from 1.
void fill(Image& image, int from_row, int to_row, Cell cell) {
  for (int row = from_row; row < to_row; ++row) {
    for (int col = 0; col < COLUMNS; ++col) image.set(row, col, cell, row + 1);
  }
}

// Rows 0 to 2 carry the labels, 3 to 24 the picture in 0x19, and row 25 stays empty because it is
// never shown. Blanks inside a label text are written cells of 0x20, which the rules tell apart
// from cells never written.
Image good_menu() {
  Image menu = blank_image(26);
  for (int row = 0; row < MENU_LABEL_ROWS; ++row) {
    const LabelRow& l = MENU_LABELS[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      menu.set(row, l.start + static_cast<int>(i),
               {static_cast<std::uint8_t>(l.text[i]), ATTR_NORMAL}, row + 1);
    }
  }
  fill(menu, 3, 25, {0xB1, 0x19});
  return menu;
}

// The first problem's message, or "" when the image keeps every rule.
std::string first_problem(const PackImage& which, const Image& image) {
  const std::vector<Problem> problems = check_cells(which, image);
  return problems.empty() ? "" : problems.front().message;
}

MATCHER_P(Mentions, part, "") {
  return arg.find(part) != std::string::npos;
}

TEST(PackRules, FindByFileName) {
  // The folder and the extension play no part in the lookup. The menu belongs to the pack without
  // being one of its records, hence -1.
  EXPECT_EQ(find("content/ansi-3-ozone.ans")->record, 6);
  EXPECT_EQ(find("menu")->record, -1);
  EXPECT_EQ(find("other.ans"), nullptr);
  for (int r = 0; r < 13; ++r) EXPECT_EQ(find_record(r)->record, r);
}

TEST(PackRules, MenuThatKeepsTheRules) {
  EXPECT_EQ(first_problem(image_named("menu"), good_menu()), "");
}

TEST(PackRules, MenuRowCount) {
  Image menu = good_menu();
  menu.resize(25);
  EXPECT_THAT(first_problem(image_named("menu"), menu), Mentions("25 rows, the pack wants 26"));
}

TEST(PackRules, MenuLabelRows) {
  struct Break {
    const char* name;
    int row, col;
    Cell cell;
    const char* part;
  };
  const Break breaks[] = {
      {"written cell where the row is empty", 0, 0, {0x20, 0x07}, "row 0 column 0"},
      {"blank that is missing", 0, 8, {}, "row 0 column 8: an empty cell, expected ' '"},
      {"label in another colour", 1, 13, {'h', 0x0F}, "row 1 column 13: 'h' attribute 0x0f"},
      {"label letter wrong", 2, 40, {'L', 0x07}, "row 2 column 40"},
      {"cell after the last label", 2, 51, {0x20, 0x07}, "row 2 column 51"},
  };
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.name);
    Image menu = good_menu();
    menu.set(b.row, b.col, b.cell, is_empty(b.cell) ? 0 : 7);
    const std::vector<Problem> problems = check_cells(image_named("menu"), menu);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message, Mentions(b.part));
    EXPECT_EQ(problems[0].line, is_empty(b.cell) ? 0 : 7);
  }
}

TEST(PackRules, MenuNeverUsesColourTwo) {
  // Colour 2 as foreground, as background, and as the background of a blank, where no glyph shows
  // the foreground.
  for (const Cell green : {Cell{0xDB, 0x02}, Cell{0xDB, 0x21}, Cell{0x20, 0x20}}) {
    Image menu = good_menu();
    menu.set(10, 40, green, 11);
    EXPECT_THAT(first_problem(image_named("menu"), menu), Mentions("never uses colour 2"));
  }
  Image menu = good_menu();
  menu.set(10, 40, {0xDB, 0x0A}, 11);  // light green is another colour
  EXPECT_EQ(first_problem(image_named("menu"), menu), "");
}

TEST(PackRules, LastRowThatIsNeverShownStaysEmpty) {
  Image menu = good_menu();
  menu.set(25, 3, {'x', 0x07}, 26);
  EXPECT_THAT(first_problem(image_named("menu"), menu), Mentions("row 25 column 3"));
  Image tutorial = blank_image(218);
  fill(tutorial, 0, 217, {'t', 0x07});
  EXPECT_EQ(first_problem(image_named("tutorial"), tutorial), "");
  // Rows 0 to 216 are filled and 217 must stay empty. The offending cell goes into the last
  // column, which shows that the check reaches the end of the row.
  tutorial.set(217, 79, {'t', 0x07}, 218);
  EXPECT_THAT(first_problem(image_named("tutorial"), tutorial), Mentions("never shown"));
}

TEST(PackRules, NoBlinkBit) {
  Image entry = blank_image(23);
  fill(entry, 0, 23, {0xDB, 0x09});
  EXPECT_EQ(first_problem(image_named("ansi-1-halcyon"), entry), "");
  // 0x89 is 0x09 with bit 7 added, so nothing else about the cell changes.
  entry.set(5, 5, {0xDB, 0x89}, 6);
  EXPECT_THAT(first_problem(image_named("ansi-1-halcyon"), entry), Mentions("bit 7"));
}

TEST(PackRules, CharacterZeroExactlyWithAttributeZero) {
  for (const Cell bad : {Cell{0, 0x07}, Cell{'x', 0}}) {
    Image entry = blank_image(23);
    entry.set(0, 0, bad, 1);
    EXPECT_THAT(first_problem(image_named("ansi-1-halcyon"), entry),
                Mentions("character 0 must come exactly with attribute 0"));
  }
}

TEST(PackRules, ColourTwoOnlyWhereTheTableAllows) {
  Image entry = blank_image(24);
  fill(entry, 0, 24, {0xDC, 0x19});
  // 0x12 is colour 2 on background 1. That single cell is enough to break the rule for one image
  // and to satisfy it for the other.
  entry.set(3, 3, {0xDC, 0x12}, 4);
  // Records 4, 7 and the sections never use it; record 5 and 8 must use some.
  EXPECT_THAT(first_problem(image_named("ansi-4-pale-comet"), entry),
              Mentions("only to records 5, 6 and 8"));
  EXPECT_EQ(first_problem(image_named("ansi-2-driftwood"), entry), "");
  Image no_green = blank_image(24);
  fill(no_green, 0, 24, {0xDC, 0x19});
  EXPECT_THAT(first_problem(image_named("ansi-2-driftwood"), no_green),
              Mentions("should use colour 2"));
}

TEST(PackRules, RecordSixUsesColourTwoWidely) {
  const PackImage& ozone = image_named("ansi-3-ozone");
  Image swamp = blank_image(24);
  // All 1920 cells use colour 2 here, yet none has attribute 0x20, so the count of 0 is the first
  // problem. One such cell settles it.
  fill(swamp, 0, 12, {0xDC, 0x2A});   // foreground 10 on background 2
  fill(swamp, 12, 24, {0xDF, 0x02});  // foreground 2 on black
  EXPECT_THAT(first_problem(ozone, swamp), Mentions("0 of attribute 0x20"));
  swamp.set(0, 0, {0x20, 0x20}, 1);
  EXPECT_EQ(first_problem(ozone, swamp), "");
  Image few = blank_image(24);
  // 80 cells of 1920 have 0x20, which meets the other demand and leaves the extent as the thing
  // that fails.
  fill(few, 0, 1, {0xDC, 0x20});
  EXPECT_THAT(first_problem(ozone, few), Mentions("widely"));
}

TEST(PackRules, AsciiEntriesArePlainLightGrey) {
  const PackImage& lynx = image_named("ascii-3-lynx");
  Image face = blank_image(18);
  fill(face, 0, 18, {'/', 0x07});
  EXPECT_EQ(first_problem(lynx, face), "");
  for (const Cell bad : {Cell{'/', 0x0F}, Cell{0xDB, 0x07}, Cell{0x01, 0x07}}) {
    Image broken = face;
    broken.set(9, 9, bad, 10);
    EXPECT_THAT(first_problem(lynx, broken), Mentions("ASCII entry"));
  }
}

TEST(PackRules, SauceRecord) {
  const PackImage& lynx = image_named("ascii-3-lynx");
  EXPECT_THAT(check_sauce(lynx, std::nullopt, 0).at(0).message, Mentions("no SAUCE"));
  Sauce s;
  s.width = 80;
  s.lines = 18;
  // 0x0C sets letter spacing 2 and aspect 1 with iCE off; 0x0D below adds bit 0, which is iCE.
  s.flags = 0x0C;
  EXPECT_TRUE(check_sauce(lynx, s, 5).empty());
  s.lines = 17;
  EXPECT_EQ(check_sauce(lynx, s, 5).at(0),
            (Problem{5, "SAUCE lines 17, the pack stores 18 rows of this image"}));
  s.lines = 18;
  s.flags = 0x0D;
  EXPECT_THAT(check_sauce(lynx, s, 5).at(0).message, Mentions("iCE"));
}

TEST(PackRules, ProblemsCarryTheSourceLine) {
  // A one-row mistake in a menu source points at the line that wrote it.
  std::string art;
  for (int row = 0; row < MENU_LABEL_ROWS; ++row) {
    const LabelRow& l = MENU_LABELS[static_cast<std::size_t>(row)];
    std::string text(l.text);
    if (row == 1) text[10] = 'H';  // "halcyon" -> "Halcyon"
    // The cursor is moved over the left margin, since printing spaces would write cells where the
    // rules want empty ones. The halcyon row starts at column 3, so its letter 10 is column 13,
    // the one the message names.
    art += "\x1b[" + std::to_string(l.start) + "C" + text + "\r\n";
  }
  for (int row = 3; row < 25; ++row) art += "\x1b[1;34;44m" + std::string(80, '\xb1');
  art += "\x1b[0m\x1a" + test::sauce_record(26);
  const Conversion conv = test::convert_text(art);
  const std::vector<Problem> problems = check_cells(image_named("menu"), conv.image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_THAT(problems[0].message, Mentions("row 1 column 13: 'H'"));
}

// The real catalogue's values, as a table of the program would hold them.
std::vector<CatalogueEntry> good_table() {
  // The numbers are col, row, spare, width, rows, left, right, up and down. At an edge the
  // neighbour is the entry itself, as for record 0 with left 0 and up 0. The middle row has five
  // entries between rows of four, so records 7 and 8 both have 3 above and 12 below.
  return {
      {12, 0, 0, 11, 36, 0, 1, 0, 4},   {23, 0, 0, 9, 25, 0, 2, 1, 5},
      {32, 0, 0, 10, 217, 1, 3, 2, 6},  {42, 0, 0, 14, 56, 2, 3, 3, 7},
      {12, 1, 0, 9, 23, 4, 5, 0, 9},    {21, 1, 0, 11, 24, 4, 6, 1, 10},
      {32, 1, 0, 7, 24, 5, 7, 2, 11},   {39, 1, 0, 12, 24, 6, 8, 3, 12},
      {51, 1, 0, 9, 18, 7, 8, 3, 12},   {12, 2, 0, 17, 24, 9, 10, 4, 9},
      {29, 2, 0, 10, 22, 9, 11, 5, 10}, {39, 2, 0, 6, 18, 10, 12, 6, 11},
      {45, 2, 0, 7, 15, 11, 12, 7, 12},
  };
}

TEST(Catalogue, FitsTheMenu) {
  EXPECT_TRUE(check_catalogue(good_table(), good_menu()).empty());
}

TEST(Catalogue, EachDisagreementIsFound) {
  struct Break {
    const char* name;
    int record;
    void (*apply)(CatalogueEntry&);
    const char* part;
  };
  const Break breaks[] = {
      {"bar one cell off", 5, [](CatalogueEntry& e) { e.col = 22; },
       "so the bar is col 21 width 11"},
      {"bar too narrow", 9, [](CatalogueEntry& e) { e.width = 16; }, "record 9"},
      {"bar on the wrong row", 0, [](CatalogueEntry& e) { e.row = 1; }, "record 0"},
      {"spare not 0", 3, [](CatalogueEntry& e) { e.spare = 1; }, "spare is 1"},
      {"rows of the page", 2, [](CatalogueEntry& e) { e.rows = 218; }, "its image shows 217"},
      {"left neighbour", 6, [](CatalogueEntry& e) { e.left = 6; }, "left leads to 6"},
      {"wrap-around", 8, [](CatalogueEntry& e) { e.right = 4; }, "right leads to 4"},
      {"up from the fifth entry", 8, [](CatalogueEntry& e) { e.up = 8; }, "up leads to 8"},
      {"down from the last section", 3, [](CatalogueEntry& e) { e.down = 8; },
       "the grid of the label rows says 7"},
  };
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.name);
    std::vector<CatalogueEntry> table = good_table();
    b.apply(table[static_cast<std::size_t>(b.record)]);
    const std::vector<std::string> problems = check_catalogue(table, good_menu());
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems[0], Mentions(b.part));
  }
}

TEST(Catalogue, FollowsTheLabelsOfTheMenu) {
  // Moving a label in the menu, and not the table, is caught.
  Image menu = good_menu();
  // Goes from right to left so that a letter is copied before its cell is overwritten. The seven
  // letters move from columns 13-19 to 14-20, while the table still puts the bar at col 12, width
  // 9.
  for (int col = 19; col >= 13; --col) menu.set(1, col + 1, menu.at(1, col), 2);
  menu.set(1, 13, {0x20, ATTR_NORMAL}, 2);
  const std::vector<std::string> problems = check_catalogue(good_table(), menu);
  ASSERT_FALSE(problems.empty());
  EXPECT_THAT(problems[0], Mentions("record 4 \"halcyon\""));
}

TEST(Catalogue, LastBarOfARowEndsOnAnEmptyCell) {
  Image menu = good_menu();
  // Record 3 starts at col 42 and is 14 wide, so its last cell is column 55. A written blank there
  // is not an empty cell, even though it shows no glyph.
  menu.set(0, 55, {0x20, ATTR_NORMAL}, 1);
  const std::vector<std::string> problems = check_catalogue(good_table(), menu);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], Mentions("must end on an empty cell"));
}

}  // namespace
}  // namespace art::pack

// Opening and closing pages from the menu: when a page shows, in which colour, and what closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "menu/menu.h"
#include "session.h"

namespace {

using quillmoor::page_table;
using testing_support::bar_entry;
using testing_support::colour2_is;
using testing_support::run_program;
using testing_support::shows_menu;
using testing_support::shows_rows;

// Taps each key 10 frames apart, so every move finds the hold-off over; returns the script and
// the frame in which the last step's key went down.
std::string walk_to(int target, std::uint64_t& frame) {
  std::string script = "wait 10";
  frame = 10;
  for (const std::string k : frontend::menu_keys_to(target)) {
    script += ", tap " + k + ", wait 10";
    frame += 11;
  }
  return script;
}

// Opens every page and closes it with Esc: the page appears in the frame after Enter's release,
// in the standard green; a still page leaves the rows below it blank; the menu comes back with
// the bar on the entry that was opened.
TEST(PageView, EveryPageOpensOnEntersReleaseAndClosesBackToTheMenu) {
  for (int i = 0; i < quillmoor::PAGE_COUNT; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    std::uint64_t frame = 0;
    std::string script = walk_to(i, frame);
    // Enter down for 5 frames, the page up for 40, Esc down for 3.
    const std::uint64_t enter_down = frame, enter_up = enter_down + 5;
    const std::uint64_t esc_down = enter_up + 40, esc_up = esc_down + 3;
    script +=
        ", press enter, wait 5, release enter, wait 40, press esc, wait 3, release esc,"
        " wait 20, tap esc";
    const auto run = run_program(script, esc_up + 20);
    EXPECT_FALSE(run.result.stopped);
    EXPECT_GT(run.result.end_frame, esc_up + 20);  // the Esc that closed the page ended nothing

    const auto& e = page_table[i];
    const bool scrolled = e.rows > 25;
    // While Enter is held the menu stays, the bar on the entry.
    EXPECT_TRUE(shows_menu(run.picture(enter_up)));
    EXPECT_EQ(bar_entry(run.picture(enter_up)), i);
    // A still page is drawn in the frame after the release; a scrolled page clears the screen in
    // that frame and copies its first 25 rows in the next.
    const std::uint64_t shown = enter_up + (scrolled ? 2 : 1);
    const auto& page = run.picture(shown);
    EXPECT_TRUE(colour2_is(run.picture(enter_up + 1), 0, 42, 0));
    EXPECT_TRUE(shows_rows(page, e.image, 0, std::min<int>(e.rows, 25)));
    if (!scrolled) {
      EXPECT_TRUE(testing_support::blank_rows(page, e.rows));
    }
    EXPECT_EQ(page.row_scan, 0);
    for (std::uint64_t f = enter_up + 1; f <= esc_up; ++f)
      ASSERT_TRUE(colour2_is(run.picture(f), 0, 42, 0)) << "frame " << f;
    // Still on the page while Esc is held; the menu at esc_up + 2.
    EXPECT_TRUE(shows_rows(run.picture(esc_up - 1), e.image, 0, std::min<int>(e.rows, 25)));
    EXPECT_TRUE(shows_menu(run.picture(esc_up + 2)));
    EXPECT_EQ(bar_entry(run.picture(esc_up + 2)), i);
  }
}

struct CloseCase {
  const char* name;
  const char* keys;       // frames counted from Enter's release at frame 17, which opened the page
  std::uint64_t release;  // the frame in which the last of Enter and Esc goes up
};

const CloseCase CLOSE_CASES[] = {
    {"enter_closes", "wait 10, press enter, wait 2, release enter", 12},
    {"esc_then_enter_overlapping",
     "wait 10, press esc, wait 2, press enter, wait 2, release esc, wait 6, release enter", 20},
    {"enter_then_esc_overlapping",
     "wait 10, press enter, wait 2, press esc, wait 2, release enter, wait 6, release esc", 20},
    {"esc_pressed_again_before_the_release_wait_ends",
     "wait 10, press esc, wait 2, release esc, press enter, wait 3, release enter", 15},
};

class PageClose : public ::testing::TestWithParam<CloseCase> {};

// For a still page (entry 12) and a scrolled one (entry 0): the page stays while either key is
// held, in green; the frame after the release shows it in the bar's red with the scroll
// registers reset, and the next the menu, with the program still running.
TEST_P(PageClose, OnlyWhenEnterAndEscAreBothUp) {
  const CloseCase& c = GetParam();
  constexpr std::uint64_t OPENED = 17;
  for (const char* open : {"wait 5, tap pgdn, wait 10", "wait 16"}) {
    SCOPED_TRACE(open);
    const std::string script = std::string(open) + ", tap enter, " + c.keys + ", wait 30, tap esc";
    const std::uint64_t release = OPENED + c.release;
    const auto run = run_program(script, release + 3);
    EXPECT_FALSE(run.result.stopped);
    EXPECT_GT(run.result.end_frame, release + 30);
    const int entry = bar_entry(run.picture(OPENED));
    ASSERT_GE(entry, 0);
    const auto& e = page_table[entry];
    const int rows = std::min<int>(e.rows, 25);
    for (std::uint64_t f = OPENED + 10; f <= release; ++f) {
      EXPECT_TRUE(shows_rows(run.picture(f), e.image, 0, rows)) << "frame " << f;
      EXPECT_TRUE(colour2_is(run.picture(f), 0, 42, 0)) << "frame " << f;
    }
    EXPECT_TRUE(shows_rows(run.picture(release + 1), e.image, 0, rows));
    // Red at the level of the pulse's last write before the page.
    int level = -1;
    for (const auto& w : run.colour2_writes())
      if (w.frame <= OPENED) level = w.g;
    EXPECT_TRUE(colour2_is(run.picture(release + 1), level, 0, 0));
    EXPECT_EQ(run.picture(release + 1).row_scan, 0);
    EXPECT_TRUE(shows_menu(run.picture(release + 2)));
    EXPECT_EQ(bar_entry(run.picture(release + 2)), entry);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, PageClose, ::testing::ValuesIn(CLOSE_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Esc goes down before Enter is released on the menu: the page is drawn, closes as soon as Esc
// is up, and the program carries on.
TEST(PageView, EscHeldWhenThePageOpensClosesItWithoutEndingTheProgram) {
  for (const char* open : {"wait 5, tap pgdn, wait 10", "wait 16"}) {
    SCOPED_TRACE(open);
    const auto run = run_program(std::string(open) +
                                     ", press enter, wait 1, press esc, wait 1, release enter,"
                                     " wait 20, release esc, wait 30, tap esc",
                                 45);
    EXPECT_FALSE(run.result.stopped);
    const int entry = bar_entry(run.picture(16));
    const auto& e = page_table[entry];
    EXPECT_TRUE(shows_rows(run.picture(38), e.image, 0, std::min<int>(e.rows, 25)));
    EXPECT_TRUE(colour2_is(run.picture(38), 0, 42, 0));
    EXPECT_TRUE(shows_menu(run.picture(40)));
    EXPECT_GT(run.result.end_frame, 60u);
    EXPECT_TRUE(run.lines("rowscan").size() == 1);  // only the menu's reset
  }
}

// Enter held for seconds on the menu: nothing happens, the bar's colour stands still, and the
// page opens in the frame after the release.
TEST(PageView, EnterHeldForSecondsOpensThePageOnlyOnRelease) {
  const auto run = run_program(
      "wait 20, press enter, wait 300, release enter, wait 10, tap esc,"
      " wait 10, tap esc",
      330);
  for (std::uint64_t f = 21; f <= 320; ++f) ASSERT_TRUE(shows_menu(run.picture(f))) << f;
  std::vector<std::uint64_t> frames;
  for (const auto& w : run.colour2_writes())
    if (w.frame > 21 && w.frame <= 321) frames.push_back(w.frame);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 321u);  // the page's green
  EXPECT_TRUE(colour2_is(run.picture(321), 0, 42, 0));
  EXPECT_FALSE(shows_menu(run.picture(322)));
}

// The results page has exactly 25 rows: it is shown still, and the scrolling keys do nothing.
TEST(PageView, TheTwentyFiveRowPageIsStill) {
  ASSERT_EQ(page_table[1].rows, 25);
  const auto run = run_program(
      "wait 10, tap right, wait 10, tap enter, wait 5, press down,"
      " press pgdn, press end, wait 30, release down, release pgdn,"
      " release end, wait 5, tap esc, wait 10, tap esc",
      80);
  EXPECT_TRUE(run.lines("rowscan").size() == 1);  // only the menu's reset after the page
  for (std::uint64_t f = 23; f < 60; ++f) {
    ASSERT_TRUE(shows_rows(run.picture(f), page_table[1].image, 0, 25)) << f;
    ASSERT_EQ(run.picture(f).row_scan, 0) << f;
  }
}

}  // namespace

namespace {

// Down and Enter in the same frame: the bar moves first, and the new entry's page opens on
// Enter's release.
TEST(PageView, DownAndEnterTogetherOpenTheEntryBelow) {
  const auto run = testing_support::run_program(
      "wait 10, press down, press enter, wait 1, release down, wait 3, release enter, wait 10,"
      " tap esc, wait 10, tap esc",
      30);
  EXPECT_EQ(bar_entry(run.picture(13)), 4);
  EXPECT_TRUE(shows_menu(run.picture(14)));
  const auto& e = page_table[4];
  ASSERT_LE(e.rows, 25);
  EXPECT_TRUE(shows_rows(run.picture(15), e.image, 0, e.rows));
  EXPECT_EQ(bar_entry(run.picture(29)), 4);
}

// The move in the frame Enter was seen leaves a hold-off that the scroller counts down first:
// Up and Enter on entry 4 open the tall page of entry 0, whose first 7 passes read no key.
TEST(PageView, TheMenusHoldOffCarriesIntoTheScroller) {
  ASSERT_GT(page_table[0].rows, 25);
  const auto run = testing_support::run_program(
      "wait 10, tap down, wait 10, press up, press enter, wait 1, release up, release enter,"
      " press down, wait 20, release down, wait 5, tap esc, wait 10, tap esc",
      40);
  // Enter up in frame 22; the page's rows from 24; passes from 25, held back until 31.
  EXPECT_TRUE(shows_rows(run.picture(24), page_table[0].image, 0, 25));
  EXPECT_EQ(run.picture(31).row_scan, 0);
  EXPECT_EQ(run.picture(32).row_scan, 8);
  EXPECT_EQ(run.picture(33).row_scan, 0);
  EXPECT_TRUE(shows_rows(run.picture(33), page_table[0].image, 1, 25));
}

}  // namespace

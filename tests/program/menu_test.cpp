// Menu navigation as the screen shows it: where the bar is at which frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "menu/menu.h"
#include "session.h"

namespace {

using testing_support::bar_entry;
using testing_support::run_program;

struct BarCase {
  const char* name;
  const char* script;
  std::vector<std::pair<std::uint64_t, int>> bar_at;  // frame, entry under the bar
};

// A key pressed in frame f acts in the pass of frame f + 1 unless a hold-off runs. "tap" holds a
// key for one frame. The menu's first pass is frame 2.
const BarCase BAR_CASES[] = {
    // hold_off starts at 0: a key held as the menu starts acts in its first pass.
    {"a_key_held_from_the_start_acts_in_the_first_pass",
     "press right, wait 2, release right",
     {{1, 0}, {2, 1}, {20, 1}}},
    {"held_right_moves_every_8_frames_and_stops_at_the_row_end",
     "wait 10, press right, wait 40, release right",
     {{10, 0}, {11, 1}, {18, 1}, {19, 2}, {26, 2}, {27, 3}, {35, 3}, {60, 3}}},
    {"held_down_goes_down_the_first_column",
     "wait 10, press down, wait 30, release down",
     {{11, 4}, {18, 4}, {19, 9}, {27, 9}}},
    {"up_and_down_are_not_inverse_at_the_fifth_ansi_entry",
     "wait 10, tap end, wait 10, tap up, wait 10, tap right, wait 10, tap up, wait 10, tap down,"
     " wait 10, tap right, wait 10, tap down, wait 10, tap up",
     {{12, 12}, {23, 7}, {34, 8}, {45, 3}, {56, 7}, {67, 8}, {78, 12}, {89, 7}}},
    {"neighbours_at_the_edges_are_the_entry_itself",
     "wait 10, tap left, wait 10, tap up, wait 10, tap pgdn, wait 10, tap down, wait 10,"
     " tap right, wait 10, tap home, wait 10, tap down, wait 10, tap down, wait 10, tap left",
     {{12, 0}, {23, 0}, {34, 12}, {45, 12}, {56, 12}, {67, 0}, {78, 4}, {89, 9}, {100, 9}}},
    {"home_and_end_together_end_on_the_last_entry",
     "wait 10, tap right, wait 10, press home, press end, wait 1, release home, release end",
     {{12, 1}, {22, 12}}},
    {"home_and_end_together_on_the_first_entry",
     "wait 10, press home, press end, wait 1,"
     " release home, release end",
     {{11, 12}}},
    // On entry 12 the pass goes to 0 and back; the move starts a hold-off that swallows Left.
    {"home_and_end_together_on_the_last_entry_start_a_hold_off",
     "wait 10, tap end, wait 10, press home, press end, wait 1, release home, release end,"
     " wait 2, tap left, wait 10, tap left",
     {{22, 12}, {30, 12}, {37, 11}}},
    {"up_and_down_together_on_entry_4_end_on_4_with_a_hold_off",
     "wait 10, tap down, wait 10, press up, press down, wait 1, release up, release down,"
     " wait 2, tap right, wait 10, tap right",
     {{12, 4}, {22, 4}, {30, 4}, {37, 5}}},
    {"right_and_tab_together_move_once",
     "wait 10, press right, press tab, wait 1, release right,"
     " release tab",
     {{11, 1}, {30, 1}}},
    {"home_and_pgup_together_move_once_and_pgup_acts_as_home",
     "wait 10, tap right, wait 10, tap right, wait 10, press home, press pgup, wait 1,"
     " release home, release pgup, wait 10, tap end, wait 10, tap pgup",
     {{12, 1}, {23, 2}, {33, 0}, {44, 12}, {55, 0}}},
    // Home on entry 0 and End on entry 12 paint nothing and start no hold-off: the next key
    // acts in the very next pass.
    {"home_on_the_first_entry_starts_no_hold_off",
     "wait 10, press home, wait 1, release home, press right, wait 1, release right",
     {{11, 0}, {12, 1}}},
    {"end_on_the_last_entry_starts_no_hold_off",
     "wait 10, tap end, wait 10, press end, wait 1, release end, press left, wait 1, release left",
     {{11, 12}, {22, 12}, {23, 11}}},
    {"a_key_tapped_within_a_hold_off_is_never_seen",
     "wait 10, tap down, wait 2, tap right, wait 20",
     {{11, 4}, {30, 4}}},
    // The keyboard repeats a held key's make code; the entry just stays 1 and the bar still
    // moves once every 8 frames.
    {"typematic_repeats_do_not_speed_up_a_held_key",
     "wait 10, press down, wait 2, byte 0x50, wait 2, byte 0x50, wait 2, byte 0x50, wait 2,"
     " byte 0x50, wait 2, byte 0x50, release down",
     {{11, 4}, {18, 4}, {19, 9}, {25, 9}}},
    // Modifiers are not consulted: Shift+Tab acts as Tab.
    {"shift_tab_acts_as_tab",
     "wait 10, byte 0x2a, tap tab, byte 0xaa, wait 10, tap tab",
     {{11, 1}, {22, 2}}},
    {"tab_and_the_grey_keys_act_as_their_keypad_twins",
     "wait 10, tap tab, wait 10, tap grey-down, wait 10, tap grey-left, wait 10, tap grey-end",
     {{11, 1}, {22, 5}, {33, 4}, {44, 12}}},
};

class MenuBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(MenuBar, IsWhereTheKeysPutIt) {
  const BarCase& c = GetParam();
  std::uint64_t last = 0;
  for (const auto& [frame, entry] : c.bar_at) last = std::max(last, frame);
  // Esc comes well after the last frame looked at, however long the script.
  const auto run = run_program(
      std::string(c.script) + ", wait " + std::to_string(last + 5) + ", tap esc", last + 1);
  EXPECT_FALSE(run.result.stopped);
  for (const auto& [frame, entry] : c.bar_at) {
    EXPECT_EQ(bar_entry(run.picture(frame)), entry) << "frame " << frame;
    EXPECT_TRUE(testing_support::shows_menu(run.picture(frame))) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Navigation, MenuBar, ::testing::ValuesIn(BAR_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The labels the bar leaves go back to the attribute of the label text; only attribute bytes
// change, never a character. The bar of entry 3 ends on an empty cell, which becomes character 0
// in attribute 0x07: still a blank on black. Display row 25 is never written.
TEST(Menu, RepaintingALabelChangesOnlyItsAttributes) {
  const auto run = run_program(
      "wait 10, press right, wait 30, release right, wait 5, tap left,"
      " wait 5, tap esc",
      48);
  const auto& p = run.picture(47);
  ASSERT_EQ(bar_entry(p), 2);
  for (int i : {0, 1, 3}) {
    const auto& e = quillmoor::page_table[i];
    for (int c = 0; c < e.width; ++c) {
      const auto cell = testing_support::cell_at(p, e.col + c, e.row);
      EXPECT_EQ(cell.attr, quillmoor::ATTR_NORMAL);
      EXPECT_EQ(cell.ch, quillmoor::menu_image[e.row * quillmoor::IMAGE_COLUMNS + e.col + c].ch);
    }
  }
  EXPECT_EQ(testing_support::cell_at(p, 55, 0).ch, 0);
  EXPECT_EQ(testing_support::cell_at(p, 55, 0).attr, quillmoor::ATTR_NORMAL);
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(testing_support::cell_at(p, c, 25).ch, 0x20);
    EXPECT_EQ(testing_support::cell_at(p, c, 25).attr, 0x07);
  }
}

// After pulse writes, page visits and a half position, the exit still leaves mode 3's defaults.
TEST(Menu, ExitLeavesTheModesDefaultsAfterPagesAndPulse) {
  const auto run = run_program(
      "wait 10, tap enter, wait 10, tap down, wait 10, tap esc, wait 60,"
      " tap esc, wait 10");
  EXPECT_FALSE(run.result.stopped);
  const auto& p = run.result.final_picture;
  EXPECT_TRUE(testing_support::colour2_is(p, 0, 42, 0));
  EXPECT_EQ(p.row_scan, 0);
  EXPECT_EQ(p.pan, 8);
  EXPECT_TRUE(testing_support::blank_rows(p, 0));
}

// Esc held before the menu starts: the menu is drawn, no pass runs (the pulse never writes), and
// the program ends in the frame Esc is released.
TEST(Menu, EscHeldAtStartEndsAsSoonAsReleased) {
  const auto run = run_program("press esc, wait 30, release esc", 31);
  EXPECT_FALSE(run.result.stopped);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.end_frame, 30u);
  EXPECT_TRUE(run.colour2_writes().empty());
  EXPECT_EQ(bar_entry(run.picture(20)), 0);
  EXPECT_TRUE(testing_support::shows_menu(run.picture(20)));
}

// Esc ends the menu within a frame of being pressed, hold-off or not, once it is released.
TEST(Menu, EscActsDuringAHoldOffAndWaitsForItsRelease) {
  const auto run = run_program("wait 10, tap down, wait 1, press esc, wait 40, release esc", 60);
  EXPECT_FALSE(run.result.stopped);
  EXPECT_EQ(run.result.end_frame, 52u);
  // Esc came after the pass of frame 12 had tested it; the pass of frame 13 is the last, and the
  // pulse makes no step after it.
  const auto writes = run.colour2_writes();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().frame, 13u);
}

// A newly pressed key acts at the first pass that finds no hold-off, so a key held through a
// hold-off acts as soon as it ends.
TEST(Menu, AKeyHeldThroughAHoldOffActsWhenItEnds) {
  const auto run = run_program(
      "wait 10, tap down, wait 3, press right, wait 10, release right,"
      " wait 5, tap esc",
      30);
  EXPECT_EQ(bar_entry(run.picture(18)), 4);
  EXPECT_EQ(bar_entry(run.picture(19)), 5);
}

}  // namespace

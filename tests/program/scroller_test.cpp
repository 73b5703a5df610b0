// The smooth scroller, frame by frame. Most cases run page_view on a page whose every row can be
// told apart (each cell of row r holds character r + 1), on a PC with a marker in display row 25,
// so every picture says exactly which image rows it shows. The last cases go through the menu to
// the catalogue's own tall page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/virtual_run.h"
#include "display/display.h"
#include "input/keyboard.h"
#include "menu/menu.h"
#include "pc/machine.h"
#include "session.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace {

using quillmoor::Cell;

constexpr int MAX_ROWS = 255;
constexpr std::uint8_t ROW25_MARK = 0xFE;
constexpr std::uint8_t PAGE_ATTR = 0x1F;

// The page ends exactly at the end of this array, so a read past its last row is caught by the
// address sanitizer.
Cell numbered[MAX_ROWS * quillmoor::IMAGE_COLUMNS];
const Cell* rig_image = nullptr;
std::uint8_t rig_rows = 0;
std::uint8_t rig_hold_off = 0;

const Cell* make_page(int rows) {
  Cell* first = numbered + (MAX_ROWS - rows) * quillmoor::IMAGE_COLUMNS;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < quillmoor::IMAGE_COLUMNS; ++c)
      first[r * quillmoor::IMAGE_COLUMNS + c] = {std::uint8_t(r + 1), PAGE_ATTR};
  return first;
}

// The start-up of the program up to the menu, then one page visit, then the keyboard given back.
int rig_program(int, char**, char**) {
  quillmoor::keyboard_load();
  quillmoor::display_load();
  quillmoor::viewer_load();
  quillmoor::capture_startup_attr();
  for (auto& entry : quillmoor::key_down) entry = 0;
  quillmoor::kbd_install();
  quillmoor::enter_text_mode();
  quillmoor::hide_cursor();
  quillmoor::hold_off = rig_hold_off;
  quillmoor::page_view(rig_image, rig_rows);
  quillmoor::kbd_remove();
  return 0;
}

// What one frame shows.
struct Shown {
  int top = -1;  // the image row on display row 0 when rows 0-24 hold consecutive rows, else -1
  int row_scan = 0;
  bool row25_marked = false;
  int scroll_pos = 0;  // the scroller's position as the frame was shown
  int hold_off = 0;
};

class Recorder : public pc::FrameSink {
 public:
  std::uint64_t next_wanted(std::uint64_t frame) const override { return frame; }
  void frame(const pc::Snapshot& p) override {
    Shown s;
    s.row_scan = p.row_scan;
    s.scroll_pos = quillmoor::scroll_pos;
    s.hold_off = quillmoor::hold_off;
    s.row25_marked = true;
    for (int c = 0; c < pc::TEXT_COLUMNS; ++c)
      s.row25_marked = s.row25_marked && testing_support::cell_at(p, c, 25).ch == ROW25_MARK;
    const int top = testing_support::cell_at(p, 0, 0).ch - 1;
    bool consecutive = top >= 0;
    for (int r = 0; r < 25 && consecutive; ++r)
      for (int c = 0; c < pc::TEXT_COLUMNS; ++c) {
        const auto cell = testing_support::cell_at(p, c, r);
        consecutive = consecutive && cell.ch == top + r + 1 && cell.attr == PAGE_ATTR;
      }
    s.top = consecutive ? top : -1;
    if (frames.size() <= p.frame) frames.resize(p.frame + 1);
    frames[p.frame] = s;
  }
  std::vector<Shown> frames;
};

struct Visit {
  std::vector<Shown> frames;
  std::uint64_t end_frame = 0;
  bool stopped = false;
  const Shown& at(std::uint64_t f) const { return frames.at(f); }
};

// page_view opens at frame 1 and shows the first 25 rows from frame 2; the scroller's first pass
// is frame 3, so a key pressed in frame f (f >= 2) is read in frame f + 1.
Visit visit(int rows, std::string_view script, std::uint8_t hold_off = 0,
            std::uint64_t max_frames = 5000) {
  rig_image = make_page(rows);
  rig_rows = std::uint8_t(rows);
  rig_hold_off = hold_off;
  pc::VgaPowerOn power_on;
  std::array<std::uint8_t, pc::SNAPSHOT_BYTES> screen;
  for (std::size_t i = 0; i < screen.size(); i += 2) {
    screen[i] = i >= 25 * 160 ? ROW25_MARK : 0x20;
    screen[i + 1] = 0x07;
  }
  power_on.screen = screen;
  pc::Machine machine(pc::Clock::virtual_time, power_on);
  std::vector<frontend::KeyEvent> keys;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(script, keys, bad)) << bad;
  for (const auto& k : keys) machine.schedule_key_byte(k.when, k.byte);
  machine.set_frame_limit(max_frames);
  Recorder recorder;
  machine.attach_frames(&recorder);
  Visit v;
  char name[] = "rig";
  char* argv[] = {name, nullptr};
  char* envp[] = {nullptr};
  try {
    machine.run(rig_program, 1, argv, envp);
  } catch (const pc::Stopped&) {
    v.stopped = true;
  }
  v.end_frame = machine.frame();
  v.frames = std::move(recorder.frames);
  // What must hold in every frame once the first rows are up: the rows shown are the image rows
  // at scroll_pos / 16, the preset row scan is scroll_pos mod 16, the position is a multiple of
  // 8 within its bounds, and display row 25 is never written.
  const int scroll_max = (rows - 25) * 16;
  for (std::size_t f = 2; f < v.frames.size(); ++f) {
    const Shown& s = v.frames[f];
    EXPECT_EQ(s.top, s.scroll_pos / 16) << "frame " << f;
    EXPECT_EQ(s.row_scan, s.scroll_pos % 16) << "frame " << f;
    EXPECT_EQ(s.scroll_pos % 8, 0) << "frame " << f;
    EXPECT_LE(s.scroll_pos, scroll_max) << "frame " << f;
    EXPECT_LE(s.hold_off, 7) << "frame " << f;
    EXPECT_TRUE(s.row25_marked) << "frame " << f;
  }
  return v;
}

struct ScrollCase {
  const char* name;
  int rows;
  const char* script;
  std::vector<std::pair<std::uint64_t, int>> pos_at;  // frame, scroll position shown
};

// pos = 8 k means image row k / 2 at the top, at row scan 0 (k even) or 8 (k odd).
const ScrollCase SCROLL_CASES[] = {
    {"held_down_steps_every_frame_then_held_up_back",
     217,
     "wait 10, press down, wait 40, release down, wait 10, press up, wait 50, release up",
     {{10, 0}, {11, 8}, {12, 16}, {30, 160}, {50, 320}, {60, 320}, {61, 312}, {100, 0}}},
    {"held_down_stops_at_the_bottom_of_a_26_row_page",
     26,
     "wait 10, press down, wait 10, release down",
     {{11, 8}, {12, 16}, {20, 16}}},
    {"pgdn_reaches_the_bottom_of_a_26_row_page_in_two_frames",
     26,
     "wait 10, tap pgdn",
     {{11, 8}, {12, 16}, {30, 16}}},
    {"held_pgdn_moves_a_screenful_every_57_frames",
     217,
     "wait 10, press pgdn, wait 120, release pgdn",
     {{11, 8}, {60, 400}, {67, 400}, {68, 408}, {117, 800}, {124, 800}, {125, 808}}},
    {"pgdn_stops_at_the_bottom_of_the_36_row_page",
     36,
     "wait 10, tap pgdn",
     {{31, 168}, {32, 176}, {50, 176}}},
    {"pgdn_where_a_screenful_ends_at_the_bottom",
     50,
     "wait 10, tap pgdn, wait 20, tap pgdn",
     {{60, 400}, {90, 400}}},
    {"pgup_at_400_goes_to_the_top",
     217,
     "wait 10, tap pgdn, wait 70, tap pgup",
     {{60, 400}, {81, 400}, {82, 392}, {131, 0}, {150, 0}}},
    {"pgup_and_pgdn_together_at_800_go_up_and_back",
     217,
     "wait 10, tap pgdn, wait 59, tap pgdn, wait 59, press pgup, press pgdn, wait 300,"
     " release pgup, release pgdn",
     {{120, 800},
      {131, 792},
      {180, 400},
      {181, 408},
      {230, 800},
      {237, 800},
      {238, 792},
      {287, 400},
      {288, 408},
      {337, 800},
      {344, 800},
      {350, 752}}},
    {"pgup_and_pgdn_together_at_the_top_only_go_down",
     217,
     "wait 10, press pgup, press pgdn, wait 1, release pgup, release pgdn",
     {{11, 8}, {60, 400}, {80, 400}}},
    // Each rule reads its keys when it is tested: End, still held when the Home move ends,
    // then takes the page to the bottom.
    {"home_and_end_together_go_to_the_top_then_the_bottom",
     217,
     "wait 10, tap pgdn, wait 59, press home, press end, wait 60, release home, release end",
     {{70, 400}, {71, 392}, {120, 0}, {121, 8}, {504, 3072}, {520, 3072}}},
    {"home_and_end_together_at_the_top_only_go_to_the_bottom",
     217,
     "wait 10, press home, press end, wait 1, release home, release end",
     {{11, 8}, {394, 3072}, {400, 3072}}},
    {"down_and_pgdn_together_at_the_top",
     217,
     "wait 10, press down, press pgdn, wait 1, release down, release pgdn",
     {{11, 8}, {12, 16}, {61, 408}, {70, 408}}},
    {"up_and_down_together_make_no_single_step",
     217,
     "wait 10, tap pgdn, wait 59, press up, press down, wait 30, release up, release down",
     {{70, 400}, {80, 400}, {100, 400}}},
    {"up_and_down_held_with_pgdn_still_let_pgdn_act",
     217,
     "wait 10, press up, press down, press pgdn, wait 1, release pgdn, wait 80, release up,"
     " release down",
     {{11, 8}, {60, 400}, {90, 400}}},
    // At a bound the key does nothing and starts no hold-off: the next key acts at once.
    {"end_at_the_bottom_starts_no_hold_off",
     217,
     "wait 10, tap end, wait 399, tap end, tap up",
     {{394, 3072}, {411, 3072}, {412, 3064}, {420, 3064}}},
    {"home_at_the_top_starts_no_hold_off",
     217,
     "wait 10, tap home, tap down",
     {{11, 0}, {12, 8}, {20, 8}}},
    {"a_page_of_255_rows_ends_at_3680", 255, "wait 10, tap end", {{470, 3680}, {480, 3680}}},
};

class Scroller : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroller, ShowsThePositionTheKeysLead) {
  const ScrollCase& c = GetParam();
  std::uint64_t last = 0;
  for (const auto& [frame, pos] : c.pos_at) last = std::max(last, frame);
  const Visit v =
      visit(c.rows, std::string(c.script) + ", wait " + std::to_string(last) + ", tap esc");
  ASSERT_FALSE(v.stopped);
  for (const auto& [frame, pos] : c.pos_at) {
    EXPECT_EQ(v.at(frame).scroll_pos, pos) << "frame " << frame;
    EXPECT_EQ(v.at(frame).top, pos / 16) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Scroller, ::testing::ValuesIn(SCROLL_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A move of PgUp, PgDn, Home or End reads no key until it ends: an Esc pressed and released
// during it is never seen, one still held at its end closes the page there.
TEST(ScrollerMove, ReadsNoKeyUntilItEnds) {
  const Visit tapped = visit(217,
                             "wait 10, tap end, wait 100, tap esc, tap enter, wait 400,"
                             " tap esc");
  EXPECT_EQ(tapped.at(394).scroll_pos, 3072);
  EXPECT_EQ(tapped.at(500).scroll_pos, 3072);  // still on the page
  EXPECT_EQ(tapped.end_frame, 514u);

  const Visit held = visit(217, "wait 10, tap end, wait 100, press esc, wait 390, release esc");
  EXPECT_EQ(held.at(394).scroll_pos, 3072);
  EXPECT_EQ(held.end_frame, 501u);
  EXPECT_EQ(held.at(500).scroll_pos, 3072);
}

// Enter or Esc held as the scroller starts: no pass runs, the first rows stay until both are up.
TEST(ScrollerMove, EnterOrEscHeldAtTheStartLeavesTheFirstRows) {
  for (const char* key : {"esc", "enter"}) {
    const Visit v = visit(217, std::string("press ") + key + ", press end, wait 30, release " +
                                   key + ", release end");
    EXPECT_EQ(v.end_frame, 30u);
    for (std::uint64_t f = 2; f <= 30; ++f) EXPECT_EQ(v.at(f).scroll_pos, 0) << key << f;
  }
}

// The hold-off the menu may leave (a move in the frame Enter was seen) holds the first 7 passes.
TEST(ScrollerMove, AHoldOffLeftByTheMenuHoldsTheFirstSevenPasses) {
  const Visit v = visit(217, "press down, wait 20, release down, wait 5, tap esc", 7);
  EXPECT_EQ(v.at(9).scroll_pos, 0);
  EXPECT_EQ(v.at(10).scroll_pos, 8);
  EXPECT_EQ(v.at(20).scroll_pos, 88);
}

// Closed at a half position the page leaves the preset row scan at 8, with display row 25 (never
// the next image row) in the bottom 8 scanlines.
TEST(ScrollerMove, AHalfPositionStaysUntilTheMenuResetsIt) {
  const Visit v = visit(56, "wait 10, press down, wait 3, release down, wait 5, tap esc");
  ASSERT_EQ(v.at(14).scroll_pos, 24);
  EXPECT_EQ(v.frames.back().row_scan, 8);
  EXPECT_EQ(v.frames.back().top, 1);
  EXPECT_TRUE(v.frames.back().row25_marked);
}

// Through the menu to the tutorial, the catalogue's 217-row page: End takes 384 frames, one
// register write each, then 7 frames of hold-off; Home the same back.
TEST(TallPage, HomeAndEndOnTheTutorialTake384FramesEach) {
  ASSERT_EQ(quillmoor::page_table[2].rows, 217);
  // Entry 2 by two Rights; Enter released at 33, the page's rows up at 35, first pass at 36.
  const auto run = testing_support::run_program(
      "wait 10, tap right, wait 10, tap right, wait 10, tap enter, wait 10, press end, wait 1,"
      " release end, wait 400, press home, wait 1, release home, wait 400, tap esc, wait 10,"
      " tap esc",
      900);
  const auto& tutorial = quillmoor::page_table[2];
  EXPECT_TRUE(testing_support::shows_rows(run.picture(35), tutorial.image, 0, 25));
  std::vector<std::uint64_t> steps;
  for (const auto& l : run.lines("rowscan")) steps.push_back(l.frame);
  // 384 steps down from frame 44, 384 up from 445, and the menu's reset.
  ASSERT_EQ(steps.size(), 384u + 384u + 1u);
  for (std::size_t i = 0; i < 384; ++i) {
    ASSERT_EQ(steps[i], 44 + i);
    ASSERT_EQ(steps[384 + i], 445 + i);
  }
  EXPECT_TRUE(testing_support::shows_rows(run.picture(427), tutorial.image, 192, 25));
  EXPECT_EQ(run.picture(427).row_scan, 0);
  EXPECT_TRUE(testing_support::shows_rows(run.picture(829), tutorial.image, 0, 25));
}

// The menu's reset after a page left at a half position: one frame of the page with the row scan
// back at 0 and the bar's red, then the menu; the next tall page opens at row scan 0.
TEST(TallPage, TheMenuResetsTheRowScanAfterAHalfPosition) {
  const auto run = testing_support::run_program(
      "wait 10, tap enter, wait 10, tap down, wait 10, tap esc, wait 20, tap enter, wait 10,"
      " tap esc, wait 10, tap esc",
      80);
  const auto& editorial = quillmoor::page_table[0];
  // Enter up at 11, rows up at 13, Down read at 22, Esc up at 33.
  EXPECT_EQ(run.picture(22).row_scan, 8);
  EXPECT_EQ(run.picture(33).row_scan, 8);
  EXPECT_TRUE(testing_support::shows_rows(run.picture(34), editorial.image, 0, 25));
  EXPECT_EQ(run.picture(34).row_scan, 0);
  EXPECT_EQ(run.picture(34).pan, 8);
  EXPECT_TRUE(testing_support::shows_menu(run.picture(35)));
  EXPECT_EQ(run.picture(35).row_scan, 0);
  // The cursor is hidden again with the reset, in the same frame.
  const auto cursor = run.lines("cursor");
  ASSERT_EQ(cursor.size(), 4u);  // start-up, the two resets, the underline cursor at exit
  EXPECT_EQ(cursor[1].frame, 34u);
  EXPECT_EQ(cursor[1].values, "7 0");
  const auto rowscan = run.lines("rowscan");
  ASSERT_EQ(rowscan.size(), 3u);
  EXPECT_EQ(rowscan[1].frame, 34u);
  EXPECT_EQ(rowscan[1].values, "0");
  // Reopened (Enter up at 55): the first rows at row scan 0 from frame 57.
  EXPECT_TRUE(testing_support::shows_rows(run.picture(57), editorial.image, 0, 25));
  EXPECT_EQ(run.picture(57).row_scan, 0);
}

}  // namespace

// A long run of random key presses and releases through the virtual-clock runner, checking after
// every frame what must always hold. Esc goes down only while a page is up (and so can never end
// the program, whenever it goes up again); at the end every key is released, any page closed with
// Enter, and Esc on the menu must still end the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "common/virtual_run.h"
#include "content/content.h"
#include "menu/menu.h"
#include "menu/pulse.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "session.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace {

using quillmoor::page_table;
using testing_support::shows_menu;
using testing_support::shows_rows;

// The run is single-threaded, so the thread sanitizer has nothing to find in it and only slows
// every memory access down: a fifth of the run there keeps the suite quick.
#if defined(__SANITIZE_THREAD__)
constexpr std::uint64_t RANDOM_FRAMES = 60'000;
#else
constexpr std::uint64_t RANDOM_FRAMES = 300'000;
#endif
constexpr std::uint32_t SEED = 19970;

// Every key the program reads, Esc last.
const pc::Set1Key KEYS[] = {pc::keys::up,   pc::keys::down,  pc::keys::left, pc::keys::right,
                            pc::keys::tab,  pc::keys::home,  pc::keys::end,  pc::keys::pgup,
                            pc::keys::pgdn, pc::keys::enter, pc::keys::esc};
constexpr int KEY_COUNT = sizeof KEYS / sizeof KEYS[0];
constexpr int ESC = KEY_COUNT - 1, ENTER = KEY_COUNT - 2;

class Driver {
 public:
  void frame(const pc::Snapshot& p) {
    // Palette entry 2 holds the mode's green until the menu's first pass; checks start there.
    started_ = started_ || !testing_support::colour2_is(p, 0, 42, 0);
    if (started_) check(p);
    previous_green_ = testing_support::colour2_is(p, 0, 42, 0);
    frames_since_green_ = previous_green_ ? 0 : frames_since_green_ + 1;
    if (p.frame < RANDOM_FRAMES) {
      press_random(p);
    } else {
      wind_down(p);
    }
  }

  std::uint64_t failures = 0;
  std::string failure_list;  // the first few
  std::uint64_t pages_opened = 0, scrolled_frames = 0, menu_frames = 0, deepest = 0;
  std::uint64_t esc_released_on_menu = 0;  // the frame of the final Esc's release

 private:
  void fail(const pc::Snapshot& p, const std::string& what) {
    if (failures++ < 5) failure_list += "frame " + std::to_string(p.frame) + ": " + what + "\n";
  }

  void check(const pc::Snapshot& p) {
    if (quillmoor::selected > quillmoor::LAST_ENTRY) fail(p, "selected out of range");
    if (quillmoor::hold_off > quillmoor::HOLD_OFF_FRAMES) fail(p, "hold_off above 7");
    if (quillmoor::pulse_level > quillmoor::PULSE_TOP) fail(p, "pulse_level above 63");
    if (quillmoor::pulse_state > quillmoor::PULSE_FALLING) fail(p, "pulse_state unknown");
    if (quillmoor::pulse_phase > 2) fail(p, "pulse_phase above 2 between steps");
    const std::uint16_t pos = quillmoor::scroll_pos;
    if (pos % 8 != 0 || pos > quillmoor::scroll_max) fail(p, "scroll_pos off its grid");

    const auto& e = page_table[quillmoor::selected];
    const bool green = testing_support::colour2_is(p, 0, 42, 0);
    if (green && !previous_green_) ++pages_opened;
    if (green && e.rows > 25 && previous_green_) {
      // The scroller's frames, after the one in which the page clears the screen.
      ++scrolled_frames;
      if (pos > deepest) deepest = pos;
      if (quillmoor::scroll_max != (e.rows - 25) * 16) fail(p, "scroll_max");
      if (!shows_rows(p, e.image, pos / 16, 25)) fail(p, "rows shown are not the position's");
      if (p.row_scan != pos % 16) fail(p, "row scan is not the position's");
    } else if (green && e.rows <= 25) {
      if (!shows_rows(p, e.image, 0, e.rows) || !testing_support::blank_rows(p, e.rows))
        fail(p, "still page not shown");
      if (p.row_scan != 0) fail(p, "row scan moved on a still page");
    } else if (frames_since_green_ >= 2 && shows_menu(p)) {
      // The page stays up for one or two frames after it is closed (the bar's red comes first,
      // then the scroll registers' reset); from the third the menu is back.
      ++menu_frames;
      if (testing_support::bar_entry(p) != quillmoor::selected) fail(p, "bar not on selected");
      if (p.row_scan != 0 || p.pan != 8) fail(p, "menu shown with a scroll offset");
    }
  }

  void press_random(const pc::Snapshot& p) {
    const bool green = testing_support::colour2_is(p, 0, 42, 0);
    for (int k = 0; k < KEY_COUNT; ++k) {
      const auto roll = std::uint32_t(rng_() % 1000);
      if (!held_[k]) {
        // Enter rarely, so that pages stay up a while; Esc only on a page.
        const std::uint32_t chance = k == ENTER ? 6 : k == ESC ? (green ? 8 : 0) : 12;
        if (roll < chance) send(k, true);
      } else if (roll < (k == ENTER || k == ESC ? 150u : 40u)) {
        send(k, false);
      }
    }
  }

  void wind_down(const pc::Snapshot& p) {
    for (int k = 0; k < KEY_COUNT; ++k)
      if (held_[k]) send(k, false);
    if (esc_released_on_menu) return;
    const bool green = testing_support::colour2_is(p, 0, 42, 0);
    if (green) {
      if (p.frame % 4 == 0) send(ENTER, true);  // released again in the next frame
      menu_frames_ = 0;
      return;
    }
    if (shows_menu(p) && ++menu_frames_ == 10) {
      send(ESC, true);
      esc_pressed_ = true;
    } else if (esc_pressed_) {
      esc_released_on_menu = p.frame;
    }
  }

  // The byte goes out at once, before the program runs on.
  void send(int k, bool down) {
    held_[k] = down;
    const pc::KeyBytes b = pc::key_bytes(KEYS[k], down);
    pc::Machine& m = pc::Machine::current();
    for (int i = 0; i < b.count; ++i) m.schedule_key_byte(m.now(), b.bytes[i]);
  }

  std::mt19937 rng_{SEED};
  bool held_[KEY_COUNT] = {};
  bool started_ = false;
  bool previous_green_ = false;
  int frames_since_green_ = 0;  // non-green frames just before the one being checked
  int menu_frames_ = 0;
  bool esc_pressed_ = false;
};

TEST(Soak, RandomKeysForHundredsOfThousandsOfFrames) {
  Driver driver;
  frontend::SessionOptions options;
  options.max_frames = RANDOM_FRAMES + 20'000;
  options.every_frame = [&](const pc::Snapshot& p) { driver.frame(p); };
  std::FILE* null_out = std::fopen("/dev/null", "w");
  ASSERT_NE(null_out, nullptr);
  options.program_stdout = null_out;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(null_out);

  EXPECT_EQ(driver.failures, 0u) << driver.failure_list;
  EXPECT_FALSE(result.stopped) << "Esc on the menu no longer ends the program";
  EXPECT_EQ(result.status, 0);
  ASSERT_NE(driver.esc_released_on_menu, 0u);
  // A byte sent from here reaches the program before it runs on, but a halt already under way
  // still lasts to the frame's end: the program ends in that frame or the next.
  EXPECT_GE(result.end_frame, driver.esc_released_on_menu);
  EXPECT_LE(result.end_frame, driver.esc_released_on_menu + 1);
  // The run went where it should: many pages, long scrolls, the bottom of the tutorial.
  EXPECT_GT(driver.pages_opened, RANDOM_FRAMES / 1000);
  EXPECT_GT(driver.scrolled_frames, RANDOM_FRAMES / 15);
  EXPECT_GT(driver.menu_frames, RANDOM_FRAMES / 3);
  EXPECT_EQ(driver.deepest, 3072u);
  std::cout << "pages opened " << driver.pages_opened << ", menu frames " << driver.menu_frames
            << ", scrolled frames " << driver.scrolled_frames << ", ended at frame "
            << result.end_frame << "\n";
}

}  // namespace

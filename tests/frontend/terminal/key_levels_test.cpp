/*
 * Checks how KeyLevels turns key events into down and up changes, and how terminal keys map to set
 * 1 keys. Where no release will be reported, apply() starts or renews a hold and expire() releases
 * the key once that hold has run out; where releases are reported, the key stays down until its
 * own arrives. The tests pass every time in as an argument, so they never sleep and can check a
 * deadline to the millisecond.
 */
#include "terminal/key_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace terminal {
namespace {

using namespace std::chrono_literals;
using K = TermKey;
using Clock = KeyLevels::Clock;

InputEvent event(K k, KeyAction a = KeyAction::press, bool single_byte = false) {
  InputEvent e;
  e.key = k;
  e.action = a;
  e.single_byte = single_byte;
  return e;
}

TEST(Set1Key, CursorBlockIsGreyKeypadIsNot) {
  struct Row {
    K key;
    pc::Set1Key want;
  };
  const Row rows[] = {
      {K::esc, pc::keys::esc},           {K::tab, pc::keys::tab},
      {K::enter, pc::keys::enter},       {K::kp_enter, pc::keys::kp_enter},
      {K::up, pc::keys::grey_up},        {K::down, pc::keys::grey_down},
      {K::left, pc::keys::grey_left},    {K::right, pc::keys::grey_right},
      {K::home, pc::keys::grey_home},    {K::end, pc::keys::grey_end},
      {K::page_up, pc::keys::grey_pgup}, {K::page_down, pc::keys::grey_pgdn},
      {K::kp_up, pc::keys::up},          {K::kp_down, pc::keys::down},
      {K::kp_left, pc::keys::left},      {K::kp_right, pc::keys::right},
      {K::kp_home, pc::keys::home},      {K::kp_end, pc::keys::end},
      {K::kp_page_up, pc::keys::pgup},   {K::kp_page_down, pc::keys::pgdn},
  };
  // Adding a key to the count without a row here stops the build. The check compares only the
  // number of rows, so a key listed twice would not be noticed.
  static_assert(std::size(rows) == TERM_KEY_COUNT);
  for (const Row& r : rows) EXPECT_EQ(set1_key(r.key), r.want) << int(r.key);
}

// The keys that act once on release are held through the repeat delay; the rest only briefly.
TEST(KeyLevels, SynthesizedHoldByKind) {
  for (const K k : {K::esc, K::enter, K::kp_enter})
    EXPECT_EQ(synthesized_hold(k), HOLD_AFTER_PRESS);
  for (const K k : {K::tab, K::up, K::down, K::left, K::right, K::home, K::end, K::page_up,
                    K::page_down, K::kp_up, K::kp_down, K::kp_left, K::kp_right, K::kp_home,
                    K::kp_end, K::kp_page_up, K::kp_page_down})
    EXPECT_EQ(synthesized_hold(k), HOLD_AFTER_TAP);
  // A tap must outlast a few frames (every loop sees it) and end before the menu's next move.
  EXPECT_GT(HOLD_AFTER_TAP, std::chrono::milliseconds(3 * 15));
  // Together the two bounds put the tap hold strictly between 45 ms and 112 ms.
  EXPECT_LT(HOLD_AFTER_TAP, std::chrono::milliseconds(8 * 14));
}

// Without release events a key is held while its repeats keep coming. The terminal's repeats
// start after its repeat delay (500 ms here) and come every 33 ms.
std::vector<KeyChange> hold_with_repeats(KeyLevels& levels, K key, Clock::time_point t0,
                                         Clock::time_point& last_repeat) {
  std::vector<KeyChange> changes;
  levels.apply(event(key), t0, changes);
  auto t = t0 + 1ms;
  // Stepping by 1 ms lets a short hold run out before the first repeat, as it would in a running
  // program. The loop ends with t at t0 + 500 ms, where the first repeat falls.
  for (; t < t0 + 500ms; t += 1ms) levels.expire(t, changes);
  for (int i = 0; i < 10; ++i, t += 33ms) {
    // Repeats come in as further presses, since a classic terminal does not tell them apart. Each
    // is applied before expire() looks at the same moment, so it renews the hold first. The ten
    // fall at 500, 533 and so on up to 797 ms, which is what last_repeat ends as.
    levels.apply(event(key), t, changes);
    levels.expire(t, changes);
    last_repeat = t;
  }
  return changes;
}

TEST(KeyLevels, HeldKeyWithoutReleaseEvents) {
  const auto t0 = Clock::time_point{} + 1h;
  Clock::time_point last{};

  KeyLevels levels;
  std::vector<KeyChange> changes = hold_with_repeats(levels, K::enter, t0, last);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::enter, true}})) << "held through the delay";

  KeyLevels tap_levels;
  changes = hold_with_repeats(tap_levels, K::down, t0, last);
  // The tap hold is under 112 ms, so it ends long before the repeat at 500 ms, and that repeat
  // counts as a new press.
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::down, true}, {K::down, false}, {K::down, true}}))
      << "a tap, then held from the first repeat";

  for (KeyLevels* l : {&levels, &tap_levels}) {
    const K key = l == &levels ? K::enter : K::down;
    std::vector<KeyChange> end;
    // A hold ends exactly at its deadline: 1 ms earlier nothing changes. For enter this also shows
    // that a repeat replaces the longer first hold, since the deadline counts from the last
    // repeat.
    l->expire(last + HOLD_AFTER_REPEAT - 1ms, end);
    EXPECT_TRUE(end.empty());
    EXPECT_EQ(l->next_expiry(), last + HOLD_AFTER_REPEAT);
    l->expire(last + HOLD_AFTER_REPEAT, end);
    EXPECT_EQ(end, (std::vector<KeyChange>{{key, false}}));
    EXPECT_FALSE(l->next_expiry());
  }
}

TEST(KeyLevels, TapIsReleasedAfterItsHold) {
  KeyLevels levels;
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  levels.apply(event(K::right), t0, changes);
  levels.expire(t0 + HOLD_AFTER_TAP - 1ms, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::right, true}}));
  levels.expire(t0 + HOLD_AFTER_TAP, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::right, true}, {K::right, false}}));
}

TEST(KeyLevels, KittyReleasesAreReal) {
  KeyLevels levels;
  levels.set_releases_reported(true);
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  levels.apply(event(K::kp_enter), t0, changes);
  levels.apply(event(K::kp_enter, KeyAction::repeat), t0 + 1s, changes);
  // Ten seconds is far beyond the holds used without release events, so a deadline set by mistake
  // would show up as a release here.
  levels.expire(t0 + 10s, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::kp_enter, true}})) << "held until released";
  EXPECT_FALSE(levels.next_expiry());
  levels.apply(event(K::kp_enter, KeyAction::release), t0 + 11s, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::kp_enter, true}, {K::kp_enter, false}}));
}

// Even with the kitty protocol on, a key that came as one plain byte has no release coming.
TEST(KeyLevels, SingleByteKeysAreSynthesizedEvenWithKitty) {
  KeyLevels levels;
  levels.set_releases_reported(true);
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  levels.apply(event(K::enter, KeyAction::press, true), t0, changes);
  levels.expire(t0 + HOLD_AFTER_PRESS, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::enter, true}, {K::enter, false}}));
}

TEST(KeyLevels, ReleaseOfAKeyNotDownAndReleaseAll) {
  KeyLevels levels;
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  // A release for a key that is not down gives no change, so a stray one cannot produce an up
  // without a down before it.
  levels.apply(event(K::up, KeyAction::release), t0, changes);
  EXPECT_TRUE(changes.empty());
  levels.apply(event(K::up), t0, changes);
  levels.apply(event(K::tab), t0, changes);
  changes.clear();
  levels.release_all(changes);
  // The releases come out with tab first although up was pressed first, so callers must not expect
  // the order of the presses.
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::tab, false}, {K::up, false}}));
  EXPECT_FALSE(levels.is_down(K::up));
  // Releasing everything must also clear the deadlines, or a later expire() could act on keys that
  // are already up.
  EXPECT_FALSE(levels.next_expiry());
}

}  // namespace
}  // namespace terminal

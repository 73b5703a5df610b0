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
  static_assert(std::size(rows) == TERM_KEY_COUNT);
  for (const Row& r : rows) EXPECT_EQ(set1_key(r.key), r.want) << int(r.key);
}

// Without release events a key is held while its repeats keep coming.
TEST(KeyLevels, SynthesizedReleaseAfterRepeatsStop) {
  KeyLevels levels;
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  levels.apply(event(K::down), t0, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::down, true}}));
  EXPECT_EQ(levels.next_expiry(), t0 + HOLD_AFTER_PRESS);

  changes.clear();
  levels.expire(t0 + HOLD_AFTER_PRESS - 1ms, changes);
  EXPECT_TRUE(changes.empty()) << "held through the terminal's repeat delay";

  // The first repeat arrives after the repeat delay; later ones every 33 ms.
  auto t = t0 + 500ms;
  for (int i = 0; i < 10; ++i, t += 33ms) {
    levels.apply(event(K::down), t, changes);
    levels.expire(t, changes);
  }
  EXPECT_TRUE(changes.empty()) << "repeats neither press again nor release";
  const auto last = t - 33ms;
  levels.expire(last + HOLD_AFTER_REPEAT - 1ms, changes);
  EXPECT_TRUE(changes.empty());
  levels.expire(last + HOLD_AFTER_REPEAT, changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::down, false}}));
  EXPECT_FALSE(levels.next_expiry());
}

TEST(KeyLevels, KittyReleasesAreReal) {
  KeyLevels levels;
  levels.set_releases_reported(true);
  std::vector<KeyChange> changes;
  const auto t0 = Clock::time_point{} + 1h;
  levels.apply(event(K::kp_enter), t0, changes);
  levels.apply(event(K::kp_enter, KeyAction::repeat), t0 + 1s, changes);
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
  levels.apply(event(K::up, KeyAction::release), t0, changes);
  EXPECT_TRUE(changes.empty());
  levels.apply(event(K::up), t0, changes);
  levels.apply(event(K::tab), t0, changes);
  changes.clear();
  levels.release_all(changes);
  EXPECT_EQ(changes, (std::vector<KeyChange>{{K::tab, false}, {K::up, false}}));
  EXPECT_FALSE(levels.is_down(K::up));
  EXPECT_FALSE(levels.next_expiry());
}

}  // namespace
}  // namespace terminal

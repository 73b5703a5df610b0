/*
 * Exercises set1_of_usb, which returns an optional set-1 key for a USB keyboard usage: named keys
 * against a table, usages that must give nothing, then the run of letters and digits.
 */
#include "common/keymap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using frontend::set1_of_usb;
namespace usb = frontend::usb;

TEST(Keymap, TheViewersKeysReachTheirSet1Positions) {
  struct Case {
    std::uint16_t usage;
    pc::Set1Key key;
  };
  const Case cases[] = {
      {usb::escape, pc::keys::esc},        {usb::tab, pc::keys::tab},
      {usb::enter, pc::keys::enter},       {usb::kp_enter, pc::keys::kp_enter},
      {usb::kp_7, pc::keys::home},         {usb::kp_8, pc::keys::up},
      {usb::kp_9, pc::keys::pgup},         {usb::kp_4, pc::keys::left},
      {usb::kp_6, pc::keys::right},        {usb::kp_1, pc::keys::end},
      {usb::kp_2, pc::keys::down},         {usb::kp_3, pc::keys::pgdn},
      {usb::home, pc::keys::grey_home},    {usb::up, pc::keys::grey_up},
      {usb::page_up, pc::keys::grey_pgup}, {usb::left, pc::keys::grey_left},
      {usb::right, pc::keys::grey_right},  {usb::end, pc::keys::grey_end},
      {usb::down, pc::keys::grey_down},    {usb::page_down, pc::keys::grey_pgdn},
  };
  for (const Case& c : cases) {
    const auto key = set1_of_usb(c.usage);
    // Stops the test on an empty result, since the next line dereferences it.
    ASSERT_TRUE(key) << std::hex << c.usage;
    EXPECT_EQ(*key, c.key) << std::hex << c.usage;
  }
  // The grey block and keypad Enter carry the 0xE0 prefix; the keypad's own keys do not.
  EXPECT_TRUE(set1_of_usb(usb::down)->extended);
  EXPECT_FALSE(set1_of_usb(usb::kp_2)->extended);
  EXPECT_TRUE(set1_of_usb(usb::kp_enter)->extended);
}

TEST(Keymap, HostKeysAndUnknownUsagesMapToNothing) {
  // The casts give the braced list the single element type a range-for needs; a bare 0xE3 would be
  // an int.
  for (std::uint16_t usage :
       {usb::f11, usb::left_alt, usb::right_alt, std::uint16_t(0xE3), std::uint16_t(0x46),
        std::uint16_t(0x48), std::uint16_t(0), std::uint16_t(0x200)}) {
    EXPECT_FALSE(set1_of_usb(usage)) << std::hex << usage;
  }
}

TEST(Keymap, EveryOtherKeyHasADistinctMakeCode) {
  // Letters a-z and digits: one set-1 key each, none shared, none extended.
  std::set<std::uint8_t> seen;
  // 0x04 to 0x1D are the 26 letters, 0x1E to 0x27 the digits 1 to 9, then 0.
  for (std::uint16_t usage = 0x04; usage <= 0x27; ++usage) {
    const auto key = set1_of_usb(usage);
    ASSERT_TRUE(key) << std::hex << usage;
    EXPECT_FALSE(key->extended);
    EXPECT_TRUE(seen.insert(key->make).second) << std::hex << usage;
    // Bit 7 must be clear because set 1 marks a release with it: make 0x1E breaks as 0x9E.
    EXPECT_LT(key->make, 0x80);
  }
  // Shuffled make codes would still pass the loop, so both ends of the range are pinned.
  EXPECT_EQ(set1_of_usb(0x04)->make, 0x1E);  // a
  EXPECT_EQ(set1_of_usb(0x27)->make, 0x0B);  // 0
}

}  // namespace

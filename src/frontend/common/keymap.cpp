#include "common/keymap.h"

namespace frontend {
namespace {

struct Entry {
  std::uint16_t usage;
  pc::Set1Key key;
};

constexpr pc::Set1Key plain(std::uint8_t make) {
  return {false, make};
}
constexpr pc::Set1Key grey(std::uint8_t make) {
  return {true, make};
}

// The keys the viewer reads come from pc::keys; the rest are the make codes of a 102-key
// keyboard, so that key_down sees every key that is there.
constexpr Entry TABLE[] = {
    // The eleven keys of the viewer, their grey twins and keypad Enter.
    {usb::escape, pc::keys::esc},
    {usb::tab, pc::keys::tab},
    {usb::enter, pc::keys::enter},
    {usb::kp_enter, pc::keys::kp_enter},
    {usb::kp_7, pc::keys::home},
    {usb::kp_8, pc::keys::up},
    {usb::kp_9, pc::keys::pgup},
    {usb::kp_4, pc::keys::left},
    {usb::kp_6, pc::keys::right},
    {usb::kp_1, pc::keys::end},
    {usb::kp_2, pc::keys::down},
    {usb::kp_3, pc::keys::pgdn},
    {usb::home, pc::keys::grey_home},
    {usb::up, pc::keys::grey_up},
    {usb::page_up, pc::keys::grey_pgup},
    {usb::left, pc::keys::grey_left},
    {usb::right, pc::keys::grey_right},
    {usb::end, pc::keys::grey_end},
    {usb::down, pc::keys::grey_down},
    {usb::page_down, pc::keys::grey_pgdn},
    // Letters a-z.
    {0x04, plain(0x1E)},
    {0x05, plain(0x30)},
    {0x06, plain(0x2E)},
    {0x07, plain(0x20)},
    {0x08, plain(0x12)},
    {0x09, plain(0x21)},
    {0x0A, plain(0x22)},
    {0x0B, plain(0x23)},
    {0x0C, plain(0x17)},
    {0x0D, plain(0x24)},
    {0x0E, plain(0x25)},
    {0x0F, plain(0x26)},
    {0x10, plain(0x32)},
    {0x11, plain(0x31)},
    {0x12, plain(0x18)},
    {0x13, plain(0x19)},
    {0x14, plain(0x10)},
    {0x15, plain(0x13)},
    {0x16, plain(0x1F)},
    {0x17, plain(0x14)},
    {0x18, plain(0x16)},
    {0x19, plain(0x2F)},
    {0x1A, plain(0x11)},
    {0x1B, plain(0x2D)},
    {0x1C, plain(0x15)},
    {0x1D, plain(0x2C)},
    // Digits 1-9, 0.
    {0x1E, plain(0x02)},
    {0x1F, plain(0x03)},
    {0x20, plain(0x04)},
    {0x21, plain(0x05)},
    {0x22, plain(0x06)},
    {0x23, plain(0x07)},
    {0x24, plain(0x08)},
    {0x25, plain(0x09)},
    {0x26, plain(0x0A)},
    {0x27, plain(0x0B)},
    // Backspace, space, punctuation, Caps Lock.
    {0x2A, plain(0x0E)},
    {0x2C, plain(0x39)},
    {0x2D, plain(0x0C)},
    {0x2E, plain(0x0D)},
    {0x2F, plain(0x1A)},
    {0x30, plain(0x1B)},
    {0x31, plain(0x2B)},
    {0x32, plain(0x2B)},
    {0x33, plain(0x27)},
    {0x34, plain(0x28)},
    {0x35, plain(0x29)},
    {0x36, plain(0x33)},
    {0x37, plain(0x34)},
    {0x38, plain(0x35)},
    {0x39, plain(0x3A)},
    {0x64, plain(0x56)},
    // F1-F10, F12 (F11 belongs to the host), Scroll Lock.
    {0x3A, plain(0x3B)},
    {0x3B, plain(0x3C)},
    {0x3C, plain(0x3D)},
    {0x3D, plain(0x3E)},
    {0x3E, plain(0x3F)},
    {0x3F, plain(0x40)},
    {0x40, plain(0x41)},
    {0x41, plain(0x42)},
    {0x42, plain(0x43)},
    {0x43, plain(0x44)},
    {0x45, plain(0x58)},
    {0x47, plain(0x46)},
    // Insert and Delete of the grey block; the rest of the keypad.
    {usb::insert, grey(0x52)},
    {0x4C, grey(0x53)},
    {0x53, plain(0x45)},
    {0x54, grey(0x35)},
    {0x55, plain(0x37)},
    {0x56, plain(0x4A)},
    {0x57, plain(0x4E)},
    {0x5D, plain(0x4C)},
    {0x62, plain(0x52)},
    {0x63, plain(0x53)},
    // Shift and Ctrl.
    {0xE0, plain(0x1D)},
    {0xE1, plain(0x2A)},
    {0xE4, grey(0x1D)},
    {0xE5, plain(0x36)},
};

}  // namespace

std::optional<pc::Set1Key> set1_of_usb(std::uint16_t usage) {
  for (const Entry& e : TABLE) {
    if (e.usage == usage) return e.key;
  }
  return std::nullopt;
}

}  // namespace frontend

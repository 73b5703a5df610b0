// Host keys to PC keys: which set-1 key position each key of a host keyboard is. Host keys are
// named by their USB HID keyboard usage (usage page 0x07), which is also the number SDL gives
// its scancodes, so any front end that knows key positions can share this one table.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace frontend {

// USB HID usages of the keys the viewer reacts to, and of the host's own keys.
namespace usb {
inline constexpr std::uint16_t enter = 0x28, escape = 0x29, tab = 0x2B, f11 = 0x44, insert = 0x49,
                               home = 0x4A, page_up = 0x4B, end = 0x4D, page_down = 0x4E,
                               right = 0x4F, left = 0x50, down = 0x51, up = 0x52, kp_enter = 0x58,
                               kp_1 = 0x59, kp_2 = 0x5A, kp_3 = 0x5B, kp_4 = 0x5C, kp_6 = 0x5E,
                               kp_7 = 0x5F, kp_8 = 0x60, kp_9 = 0x61, left_alt = 0xE2,
                               right_alt = 0xE6;
}  // namespace usb

// The PC key at the same position, or nothing for keys the PC keyboard lacks and for the keys
// the host keeps for itself (Alt, the Windows keys, Print Screen, Pause, F11).
std::optional<pc::Set1Key> set1_of_usb(std::uint16_t usage);

}  // namespace frontend

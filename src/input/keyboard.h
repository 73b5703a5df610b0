// The table of held keys and the keyboard interrupt handler that keeps it.
#pragma once

#include <atomic>
#include <cstdint>

#include "pc/services.h"

namespace quillmoor {

// A key's make code in scan code set 1; the index into key_down.
using ScanCode = std::uint8_t;

inline constexpr ScanCode KEY_ESC = 0x01;
inline constexpr ScanCode KEY_TAB = 0x0F;
inline constexpr ScanCode KEY_ENTER = 0x1C;  // and keypad Enter
inline constexpr ScanCode KEY_HOME = 0x47;   // keypad 7 and grey Home
inline constexpr ScanCode KEY_UP = 0x48;
inline constexpr ScanCode KEY_PGUP = 0x49;
inline constexpr ScanCode KEY_LEFT = 0x4B;
inline constexpr ScanCode KEY_RIGHT = 0x4D;
inline constexpr ScanCode KEY_END = 0x4F;
inline constexpr ScanCode KEY_DOWN = 0x50;
inline constexpr ScanCode KEY_PGDN = 0x51;

// 1 while the key is held, 0 otherwise. Written only by kbd_isr (and cleared once by main);
// every test of an entry is a fresh load, since the handler changes it underneath the readers.
extern std::atomic<std::uint8_t> key_down[128];

extern std::uint16_t kbd_installed;
extern pc::InterruptHandler saved_kbd_vector;

void kbd_install();
void kbd_remove();
void kbd_isr();
std::uint8_t kbd_read_data();
void kbd_ack();

// The handler's variables as the program image holds them when it is loaded.
void keyboard_load();

}  // namespace quillmoor

// The menu loop: the thirteen labels, the selection bar moved with the keyboard, the pages opened
// with Enter, and Esc to leave.
#pragma once

#include <cstdint>

namespace quillmoor {

inline constexpr std::uint8_t ATTR_SELECTED = 0x20;  // black on colour 2: the selection bar
inline constexpr std::uint8_t ATTR_NORMAL = 0x07;    // light grey on black: the label text
inline constexpr std::uint8_t FIRST_ENTRY = 0, LAST_ENTRY = 12;

// The index into page_table of the entry under the bar. Only the menu writes it.
extern std::uint8_t selected;

// Returns once Esc has been held on the menu and released.
void menu_run();

// Moves the bar to entry n (repainting even when n is the entry already selected) and starts a
// hold-off.
void select_entry(std::uint8_t n);

// The menu's variables as the program image holds them when it is loaded.
void menu_load();

}  // namespace quillmoor

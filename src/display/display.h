// Every operation on the text screen, the palette and the VGA registers.
#pragma once

#include <cstdint>

#include "content/content.h"

namespace quillmoor {

// The first cell of the colour text buffer, segment 0xB800 offset 0.
extern Cell* const display;
// The fill attribute of clear_screen: the attribute under the cursor at start-up, blink cleared.
extern std::uint8_t clear_attr;

void wait_retrace_start();
void wait_retrace_end();
void wait_in_retrace();

void show_screen(const Cell* src);
void copy_rows(const Cell* src, std::uint8_t rows);
void paint_attr(std::uint8_t col, std::uint8_t row, std::int16_t count, std::uint8_t attr);

void set_colour2(std::uint8_t r, std::uint8_t g, std::uint8_t b);
void set_scroll_regs(std::uint16_t pan, std::uint16_t row_scan);
// What attribute bit 7 means: 1, blinking, as the mode set leaves it; 0, a bright background
// (iCE colours). The 9th column of the line characters is drawn either way.
void set_blink(std::uint8_t on);

void enter_text_mode();
void clear_screen();
void hide_cursor();
void show_cursor();
void reset_text_mode();

// Run by the start-up code before main: records the attribute under the cursor.
void capture_startup_attr();
// The display variables as the program image holds them when it is loaded.
void display_load();

}  // namespace quillmoor

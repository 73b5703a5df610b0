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

// What a picture asks of the text mode beyond mode 3: its own colours, its own font and character
// height, 8-dot characters, and attribute bit 7 as a bright background.
struct TextLook {
  const std::uint8_t* palette;  // colours 0-15 as red, green, blue (6 bits each); null: mode 3's
  // glyphs x height bytes, each glyph's lines from the top, the leftmost dot in bit 7; null: the
  // console font the mode set loaded.
  const std::uint8_t* font;
  std::uint16_t glyphs;  // 256, or 512: attribute bit 3 picks the second 256 (and stays colour)
  std::uint8_t height;   // scan lines of a character row, 1-32; mode 3's are 16
  std::uint8_t dots;     // dots of a character: 9 as mode 3 draws text, or 8
  std::uint8_t ice;      // 1: attribute bit 7 selects a bright background instead of blink
};

// Loads the look into the VGA beside mode 3's own: the colours into the second bank of 64 DAC
// entries, picked by the attribute controller's colour select; the font into character maps 1
// (and 2), picked by the sequencer's character map select; the height into the CRT controller's
// maximum scan line; 8 dots on the 25.175 MHz clock. Only what the look changes is written.
void set_look(const TextLook& look);
// Back to mode 3's colours, font, height, dots and blinking: the registers set_look wrote. The
// console font and the mode's colours were never overwritten, so nothing is loaded again.
void reset_look(const TextLook& look);

// Display rows 2 x offset cells apart in display memory (the CRT controller's offset; mode 3's is
// 40): rows wider than the screen.
void set_row_offset(std::uint8_t offset);
// The cell of display memory the screen starts at (the CRT controller's start address).
void set_view_start(std::uint16_t cell);
// The picture shifted `shift` dots to the left (0-8 in 9-dot text, 0-7 in 8-dot): the attribute
// controller's pel panning.
void set_pel_shift(std::uint8_t shift, std::uint8_t dots);
// The scan line of display row 0 at the top of the screen, 0-31 (the preset row scan).
void set_row_scan(std::uint8_t lines);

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

#include "display/display.h"

#include <cstring>

#include "pc/services.h"

namespace quillmoor {
namespace {

constexpr std::uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr std::uint8_t VERTICAL_RETRACE = 0x08;
constexpr std::uint16_t DAC_WRITE_INDEX = 0x3C8, DAC_DATA = 0x3C9;
constexpr std::uint16_t ATTRIBUTE_CONTROLLER = 0x3C0;
// The attribute controller's mode control register, its index with bit 5 set so that the palette
// address source stays on and the screen lit: bit 3 makes attribute bit 7 blink (clear, it
// selects the bright backgrounds), bit 2 draws the 9th column of the line characters.
constexpr std::uint8_t MODE_CONTROL_INDEX = 0x10 | 0x20;
constexpr std::uint8_t MODE_CONTROL_BLINK = 0x0C, MODE_CONTROL_ICE = 0x04;
constexpr std::uint16_t CRTC_INDEX = 0x3D4;
constexpr int SCREEN_CELLS = 80 * 25;
constexpr int ROW_CELLS = 80;

std::uint8_t startup_attr = 0x07;

void bios_video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  pc::int10(r);
}

}  // namespace

Cell* const display = reinterpret_cast<Cell*>(pc::real_address(0xB800, 0));
std::uint8_t clear_attr = 0x07;

void display_load() {
  startup_attr = 0x07;
  clear_attr = 0x07;
}

// Called during a retrace it waits that one out first, so it always returns at a retrace start.
void wait_retrace_start() {
  pc::poll_port(INPUT_STATUS_1, VERTICAL_RETRACE, 0);
  pc::poll_port(INPUT_STATUS_1, VERTICAL_RETRACE, VERTICAL_RETRACE);
}

void wait_retrace_end() {
  pc::poll_port(INPUT_STATUS_1, VERTICAL_RETRACE, 0);
}

void wait_in_retrace() {
  pc::poll_port(INPUT_STATUS_1, VERTICAL_RETRACE, VERTICAL_RETRACE);
}

// Cell by cell, character and attribute together. Row 25 is not written.
void show_screen(const Cell* src) {
  wait_retrace_start();
  for (int i = 0; i < SCREEN_CELLS; ++i) display[i] = src[i];
}

void copy_rows(const Cell* src, std::uint8_t rows) {
  const int n = rows <= 25 ? rows : 25;
  std::memcpy(pc::real_address(0xB800, 0), src, std::size_t(n) * ROW_CELLS * sizeof(Cell));
}

// A signed count: zero or less paints nothing.
void paint_attr(std::uint8_t col, std::uint8_t row, std::int16_t count, std::uint8_t attr) {
  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(display);
  const int p = row * 160 + col * 2 + 1;
  for (int i = 0; i < count; ++i) bytes[p + 2 * i] = attr;
}

void set_colour2(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pc::outb(DAC_WRITE_INDEX, 2);
  pc::outb(DAC_DATA, r);
  pc::outb(DAC_DATA, g);
  pc::outb(DAC_DATA, b);
}

// Relies on the retrace wait just before it to have left the attribute controller's flip-flop in
// its address state: the first write is the index (0x13, with bit 5 set so the display stays on),
// the second the panning value, which leaves the flip-flop in the address state again.
void set_scroll_regs(std::uint16_t pan, std::uint16_t row_scan) {
  const std::uint16_t v = std::uint16_t(std::uint16_t(pan - 1) % 9);
  pc::outb(ATTRIBUTE_CONTROLLER, 0x33);
  pc::outb(ATTRIBUTE_CONTROLLER, std::uint8_t(v | 0x20));
  pc::outw(CRTC_INDEX, std::uint16_t((row_scan & 0x0F) << 8 | 0x08));
}

// The write must find the controller's flip-flop in its address state: a read of Input Status 1
// puts it there.
void set_blink(std::uint8_t on) {
  pc::inb(INPUT_STATUS_1);
  pc::outb(ATTRIBUTE_CONTROLLER, MODE_CONTROL_INDEX);
  pc::outb(ATTRIBUTE_CONTROLLER, on ? MODE_CONTROL_BLINK : MODE_CONTROL_ICE);
}

void capture_startup_attr() {
  pc::Regs r;
  r.ax = 0x0800;
  pc::int10(r);
  startup_attr = r.ah() & 0x7F;
}

// Mode 3 with 25 rows is kept as it is, contents and all; anything else is set to mode 3. The BIOS
// data area holds the row count less one on an EGA or VGA; older adapters leave it 0.
void enter_text_mode() {
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  const std::uint8_t rows_less_one = *pc::real_address(0x0040, 0x0084);
  const int rows = rows_less_one ? rows_less_one + 1 : 25;
  if (r.al() != 3 || rows != 25) bios_video(0x0003);
  clear_attr = startup_attr;
}

void clear_screen() {
  bios_video(0x0600, std::uint16_t(clear_attr << 8), 0x0000, 0x184F);
  bios_video(0x0200, 0x0000, 0, 0x0000);
}

// First scan line below the last: no cursor.
void hide_cursor() {
  bios_video(0x0100, 0, 0x0700);
}

void show_cursor() {
  bios_video(0x0100, 0, 0x0607);
}

void reset_text_mode() {
  bios_video(0x0003);
}

}  // namespace quillmoor

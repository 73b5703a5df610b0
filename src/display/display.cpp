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

// The registers a picture's look and layout take, each index in the low byte of a word write and
// the value in the high byte.
constexpr std::uint16_t SEQUENCER = 0x3C4, GRAPHICS = 0x3CE, MISC_OUTPUT_WRITE = 0x3C2;
constexpr std::uint8_t SEQ_RESET = 0x00, SEQ_CLOCKING = 0x01, SEQ_MAP_MASK = 0x02,
                       SEQ_CHARACTER_MAP = 0x03, SEQ_MEMORY_MODE = 0x04;
constexpr std::uint8_t GC_READ_MAP = 0x04, GC_MODE = 0x05, GC_MISCELLANEOUS = 0x06;
constexpr std::uint8_t CRTC_MAX_SCAN_LINE = 0x09, CRTC_START_HIGH = 0x0C, CRTC_START_LOW = 0x0D,
                       CRTC_OFFSET = 0x13, CRTC_PRESET_ROW_SCAN = 0x08;
constexpr std::uint8_t ATTR_PEL_PANNING = 0x13, ATTR_COLOUR_SELECT = 0x14;
constexpr std::uint8_t PALETTE_ADDRESS_SOURCE = 0x20;  // with an attribute index: screen stays lit

// Mode 3's values of what a look changes: the 28.322 MHz clock (miscellaneous output 0x67; clock
// select 0 gives 0x63, 25.175 MHz), 9-dot characters, rows of 16 lines (maximum scan line 0x4F,
// bit 6 being line compare's bit 9), the sequencer running (reset 0x03), planes 0 and 1 written
// odd/even at B800 (map mask 0x03, memory mode 0x02, read map 0, graphics mode 0x10,
// miscellaneous 0x0E).
constexpr std::uint8_t MISC_MODE3 = 0x67, MISC_25_MHZ = 0x63;
constexpr std::uint8_t CLOCKING_9_DOTS = 0x00, CLOCKING_8_DOTS = 0x01;
constexpr std::uint8_t MAX_SCAN_MODE3 = 0x4F, MAX_SCAN_KEEP = 0xE0;
constexpr std::uint8_t SEQ_RUNNING = 0x03, SEQ_SYNC_RESET = 0x01;

// The DAC entries mode 3's attribute palette registers pick for colours 0-15, and the bank of 64
// entries that colour select 0x04 moves them to (colour select bits 2-3 are DAC index bits 6-7).
constexpr std::uint8_t MODE3_DAC_ENTRY[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr std::uint8_t LOOK_DAC_BANK = 0x40, LOOK_COLOUR_SELECT = 0x04, MODE3_COLOUR_SELECT = 0x00;

// Character maps in plane 2: map 0 holds the console font the mode set loaded; a look's glyphs go
// to map 1, the second 256 of a 512-glyph font to map 2. Map n lies at (n & 3) x 16 KiB +
// (n >> 2) x 8 KiB, each character in a 32-byte slot. Character map select: map A (attribute bit
// 3 set) in bits 5, 3-2, map B in bits 4, 1-0.
constexpr std::uint16_t MAP_1 = 0x4000, MAP_2 = 0x8000;
constexpr std::uint16_t GLYPH_SLOT = 32;
constexpr std::uint8_t MAPS_1_1 = 0x05, MAPS_2_1 = 0x09, MAPS_0_0 = 0x00;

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

void out_index(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  pc::outw(port, std::uint16_t(value << 8 | index));
}

// An attribute controller register: the status read puts the controller's flip-flop on its index.
void write_attribute(std::uint8_t index, std::uint8_t value) {
  pc::inb(INPUT_STATUS_1);
  pc::outb(ATTRIBUTE_CONTROLLER, std::uint8_t(index | PALETTE_ADDRESS_SOURCE));
  pc::outb(ATTRIBUTE_CONTROLLER, value);
}

// Colour n into the DAC entry that mode 3's palette register n picks, in the look's bank; then
// the attribute controller shows that bank.
void load_palette(const std::uint8_t* rgb) {
  for (int c = 0; c < 16; ++c) {
    pc::outb(DAC_WRITE_INDEX, std::uint8_t(LOOK_DAC_BANK | MODE3_DAC_ENTRY[c]));
    pc::outb(DAC_DATA, rgb[3 * c]);
    pc::outb(DAC_DATA, rgb[3 * c + 1]);
    pc::outb(DAC_DATA, rgb[3 * c + 2]);
  }
  write_attribute(ATTR_COLOUR_SELECT, LOOK_COLOUR_SELECT);
}

// The standard plane 2 sequence: the sequencer held in synchronous reset while its memory mode
// changes, plane 2 alone written and read in sequence at A000 (64 KiB); after the glyphs, planes
// 0 and 1 back at B800 as mode 3 has them.
void open_font_plane() {
  out_index(SEQUENCER, SEQ_RESET, SEQ_SYNC_RESET);
  out_index(SEQUENCER, SEQ_MAP_MASK, 0x04);
  out_index(SEQUENCER, SEQ_MEMORY_MODE, 0x06);
  out_index(SEQUENCER, SEQ_RESET, SEQ_RUNNING);
  out_index(GRAPHICS, GC_READ_MAP, 0x02);
  out_index(GRAPHICS, GC_MODE, 0x00);
  out_index(GRAPHICS, GC_MISCELLANEOUS, 0x04);
}

void close_font_plane() {
  out_index(SEQUENCER, SEQ_RESET, SEQ_SYNC_RESET);
  out_index(SEQUENCER, SEQ_MAP_MASK, 0x03);
  out_index(SEQUENCER, SEQ_MEMORY_MODE, 0x02);
  out_index(SEQUENCER, SEQ_RESET, SEQ_RUNNING);
  out_index(GRAPHICS, GC_READ_MAP, 0x00);
  out_index(GRAPHICS, GC_MODE, 0x10);
  out_index(GRAPHICS, GC_MISCELLANEOUS, 0x0E);
}

// 256 glyphs of `height` lines into the map at `map`, each slot's lines past the glyph cleared.
void write_glyphs(std::uint16_t map, const std::uint8_t* glyphs, std::uint8_t height) {
  for (int g = 0; g < 256; ++g) {
    std::uint8_t* slot = pc::real_address(0xA000, std::uint16_t(map + g * GLYPH_SLOT));
    for (int line = 0; line < GLYPH_SLOT; ++line) {
      slot[line] = line < height ? glyphs[g * height + line] : 0;
    }
  }
}

void load_font(const std::uint8_t* glyphs, std::uint16_t count, std::uint8_t height) {
  open_font_plane();
  write_glyphs(MAP_1, glyphs, height);
  if (count > 256) write_glyphs(MAP_2, glyphs + 256 * height, height);
  close_font_plane();
  out_index(SEQUENCER, SEQ_CHARACTER_MAP, count > 256 ? MAPS_2_1 : MAPS_1_1);
}

// The clock select and the character width change with the sequencer held in reset, as a mode
// set changes them.
void set_clock(std::uint8_t misc, std::uint8_t clocking) {
  out_index(SEQUENCER, SEQ_RESET, SEQ_SYNC_RESET);
  pc::outb(MISC_OUTPUT_WRITE, misc);
  out_index(SEQUENCER, SEQ_CLOCKING, clocking);
  out_index(SEQUENCER, SEQ_RESET, SEQ_RUNNING);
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

void set_look(const TextLook& look) {
  if (look.dots == 8) set_clock(MISC_25_MHZ, CLOCKING_8_DOTS);
  if (look.font) load_font(look.font, look.glyphs, look.height);
  if (look.height != 16) {
    out_index(CRTC_INDEX, CRTC_MAX_SCAN_LINE,
              std::uint8_t((MAX_SCAN_MODE3 & MAX_SCAN_KEEP) | ((look.height - 1) & 0x1F)));
  }
  if (look.palette) load_palette(look.palette);
  if (look.ice) set_blink(0);
}

void reset_look(const TextLook& look) {
  if (look.ice) set_blink(1);
  if (look.palette) write_attribute(ATTR_COLOUR_SELECT, MODE3_COLOUR_SELECT);
  if (look.height != 16) out_index(CRTC_INDEX, CRTC_MAX_SCAN_LINE, MAX_SCAN_MODE3);
  if (look.font) out_index(SEQUENCER, SEQ_CHARACTER_MAP, MAPS_0_0);
  if (look.dots == 8) set_clock(MISC_MODE3, CLOCKING_9_DOTS);
}

void set_row_offset(std::uint8_t offset) {
  out_index(CRTC_INDEX, CRTC_OFFSET, offset);
}

void set_view_start(std::uint16_t cell) {
  out_index(CRTC_INDEX, CRTC_START_HIGH, std::uint8_t(cell >> 8));
  out_index(CRTC_INDEX, CRTC_START_LOW, std::uint8_t(cell));
}

// 9-dot text: 8 stands for no shift and 0-7 for 1-8 dots; 8-dot text: 0-7 for 0-7 dots.
void set_pel_shift(std::uint8_t shift, std::uint8_t dots) {
  const std::uint8_t value = dots == 8    ? std::uint8_t(shift & 7)
                             : shift == 0 ? std::uint8_t(8)
                                          : std::uint8_t(shift - 1);
  write_attribute(ATTR_PEL_PANNING, value);
}

// Bits 5-6 of the register (byte panning) stay 0.
void set_row_scan(std::uint8_t lines) {
  out_index(CRTC_INDEX, CRTC_PRESET_ROW_SCAN, std::uint8_t(lines & 0x1F));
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

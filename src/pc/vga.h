// The VGA adapter in colour text mode: display memory, the character generator's font plane, the
// sequencer, graphics controller, attribute controller, CRT controller, DAC, miscellaneous output,
// Input Status 1, and the BIOS video functions that act on them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pc/services.h"
#include "pc/snapshot.h"
#include "pc/timing.h"

namespace pc {

class EventLog;
class Inspector;

// The adapter's ports in colour mode.
inline constexpr std::uint16_t ATTRIBUTE_ADDRESS_DATA = 0x3C0;  // index and data, by a flip-flop
inline constexpr std::uint16_t ATTRIBUTE_DATA_READ = 0x3C1;
inline constexpr std::uint16_t MISC_OUTPUT_WRITE = 0x3C2;
inline constexpr std::uint16_t SEQUENCER_INDEX = 0x3C4;
inline constexpr std::uint16_t SEQUENCER_DATA = 0x3C5;
inline constexpr std::uint16_t DAC_WRITE_INDEX = 0x3C8;
inline constexpr std::uint16_t DAC_DATA = 0x3C9;  // red, green, blue: three writes an entry
inline constexpr std::uint16_t MISC_OUTPUT_READ = 0x3CC;
inline constexpr std::uint16_t GRAPHICS_INDEX = 0x3CE;
inline constexpr std::uint16_t GRAPHICS_DATA = 0x3CF;
inline constexpr std::uint16_t CRTC_INDEX = 0x3D4;
inline constexpr std::uint16_t CRTC_DATA = 0x3D5;
inline constexpr std::uint16_t INPUT_STATUS_1 =
    0x3DA;  // bit 3 vertical retrace; resets the flip-flop

// The registers this model keeps, and what of them it honours:
//
// | register                       | index | honoured                                        |
// |--------------------------------|-------|-------------------------------------------------|
// | miscellaneous output           |  -    | bits 2-3 clock select: 0 25.175 MHz, 1 28.322   |
// | sequencer reset                | 00    | kept                                            |
// | sequencer clocking mode        | 01    | bit 0: 8-dot characters (clear: 9-dot)          |
// | sequencer map mask             | 02    | bit 2: host writes reach plane 2 (see below)    |
// | sequencer character map select | 03    | bits 5,3,2 map A (attribute bit 3 set), 4,1,0 B |
// | sequencer memory mode          | 04    | bit 2 odd/even off, bit 3 chain 4 (host access) |
// | graphics 00-03, 07, 08         | 00-08 | kept; host access to plane 2 needs the defaults |
// | graphics read map select       | 04    | 2: host reads from plane 2                      |
// | graphics mode                  | 05    | bits 0-1, 3, 4: plane 2 wants write/read mode 0,|
// |                                |       | odd/even off                                    |
// | graphics miscellaneous         | 06    | bits 2-3 memory map: 0 or 1 maps A000           |
// | attribute palette 0-15         | 00-0F | six bits each: colour number -> DAC entry       |
// | attribute mode control         | 10    | bit 7 colour select for bits 4-5, bit 3 blink,  |
// |                                |       | bit 2 line graphics (9th dot of C0-DF)          |
// | attribute overscan colour      | 11    | the border colour                               |
// | attribute colour plane enable  | 12    | bits 0-3 mask the colour number                 |
// | attribute horizontal pel pan   | 13    | bits 0-3: 9-dot 8,0-7 = 0-8 dots, 8-dot 0-7     |
// | attribute colour select        | 14    | bits 2-3 (and 0-1 with mode control bit 7)      |
// | attribute address bit 5        |  -    | palette address source: 0 blanks the screen     |
// | CRTC 00-18                     | 00-18 | kept; the picture honours the ones below        |
// | CRTC preset row scan           | 08    | bits 0-4: scanlines the picture starts down     |
// | CRTC maximum scan line         | 09    | bits 0-4: character rows are this + 1 lines     |
// | CRTC cursor start              | 0A    | bits 0-4 first line, bit 5 cursor off           |
// | CRTC cursor end                | 0B    | bits 0-4 last line                              |
// | CRTC start address high/low    | 0C/0D | the cell the screen starts at                   |
// | CRTC cursor location high/low  | 0E/0F | the cursor's cell                               |
// | CRTC offset                    | 13    | display rows 2 x offset cells apart             |
// | DAC entries 0-255              |  -    | six bits a component                            |
// | display memory (B800)          |  -    | 32 KiB, planes 0 and 1 interleaved              |
// | font memory (plane 2, A000)    |  -    | 64 KiB, 8 maps of 256 characters x 32 lines     |
//
// Plane 2 is open to the program at segment 0xA000 (real_address) while the registers stand as
// the standard access sequence leaves them: map mask 04, memory mode odd/even off and chain 4
// off, read map 2, graphics mode 00, memory map A000 (graphics miscellaneous 04 or 00), and the
// write path's set/reset, rotate and bit mask at their defaults. The text on the screen keeps
// being drawn from plane 2 meanwhile, as on a VGA.
//
// Not modelled (kept where a register holds them, without effect): graphics modes and their
// write modes 1-3, set/reset, rotate, logical functions and bit mask, latches, chain 4 and
// odd/even host access to planes 0-3 other than B800's text view, planes 3 and the parts of 0-1
// past B800's 32 KiB (the CRT controller's addresses wrap inside those 32 KiB), the dot clock
// halving of 40-column modes (clocking mode bit 3), screen off (clocking mode bit 5), the
// external clock selects 2-3 (taken as 28.322 MHz), CRT timing (totals, sync, blanking: the
// frame is always mode 3's 449 lines of 100 character clocks), the write protection of CRTC
// 00-07, line compare, underline, word and byte modes, scan doubling, the monochrome port
// addresses, every graphics-mode effect of the attribute controller, and the BIOS's character
// generator functions (INT 10h AH = 11h: a program loads a font through the ports).
inline constexpr std::uint8_t ATTR_MODE_CONTROL = 0x10;
inline constexpr std::uint8_t ATTR_OVERSCAN = 0x11;
inline constexpr std::uint8_t ATTR_COLOUR_PLANE_ENABLE = 0x12;
inline constexpr std::uint8_t ATTR_PEL_PANNING = 0x13;
inline constexpr std::uint8_t ATTR_COLOUR_SELECT = 0x14;
inline constexpr std::uint8_t ATTR_REGISTER_COUNT = 0x15;
inline constexpr std::uint8_t ATTR_INDEX_MASK = 0x1F;
inline constexpr std::uint8_t ATTR_PALETTE_ADDRESS_SOURCE = 0x20;
inline constexpr std::uint8_t MODE_CONTROL_SELECT_45 = 0x80;
inline constexpr std::uint8_t MODE_CONTROL_BLINK = 0x08;
inline constexpr std::uint8_t MODE_CONTROL_LINE_GRAPHICS = 0x04;

inline constexpr std::uint8_t CRTC_PRESET_ROW_SCAN = 0x08;
inline constexpr std::uint8_t CRTC_MAX_SCAN_LINE = 0x09;
inline constexpr std::uint8_t CRTC_CURSOR_START = 0x0A;
inline constexpr std::uint8_t CRTC_CURSOR_END = 0x0B;
inline constexpr std::uint8_t CRTC_START_HIGH = 0x0C;
inline constexpr std::uint8_t CRTC_START_LOW = 0x0D;
inline constexpr std::uint8_t CRTC_CURSOR_HIGH = 0x0E;
inline constexpr std::uint8_t CRTC_CURSOR_LOW = 0x0F;
inline constexpr std::uint8_t CRTC_OFFSET = 0x13;
inline constexpr std::uint8_t CRTC_REGISTER_COUNT = 0x19;
inline constexpr std::uint8_t CURSOR_DISABLE = 0x20;  // in cursor start
inline constexpr std::uint8_t SCANLINE_MASK = 0x1F;   // row scan, max scan, cursor start and end

inline constexpr std::uint8_t SEQ_RESET = 0x00;
inline constexpr std::uint8_t SEQ_CLOCKING_MODE = 0x01;
inline constexpr std::uint8_t SEQ_MAP_MASK = 0x02;
inline constexpr std::uint8_t SEQ_CHARACTER_MAP_SELECT = 0x03;
inline constexpr std::uint8_t SEQ_MEMORY_MODE = 0x04;
inline constexpr std::uint8_t SEQ_REGISTER_COUNT = 0x05;
inline constexpr std::uint8_t CLOCKING_8_DOTS = 0x01;
inline constexpr std::uint8_t MEMORY_MODE_ODD_EVEN_OFF = 0x04;
inline constexpr std::uint8_t MEMORY_MODE_CHAIN_4 = 0x08;

inline constexpr std::uint8_t GC_SET_RESET = 0x00;
inline constexpr std::uint8_t GC_ENABLE_SET_RESET = 0x01;
inline constexpr std::uint8_t GC_DATA_ROTATE = 0x03;
inline constexpr std::uint8_t GC_READ_MAP = 0x04;
inline constexpr std::uint8_t GC_MODE = 0x05;
inline constexpr std::uint8_t GC_MISCELLANEOUS = 0x06;
inline constexpr std::uint8_t GC_BIT_MASK = 0x08;
inline constexpr std::uint8_t GC_REGISTER_COUNT = 0x09;
inline constexpr std::uint8_t GC_MEMORY_MAP_MASK = 0x0C;  // in miscellaneous: 0, 1 map A000

inline constexpr std::uint8_t MISC_CLOCK_SELECT_MASK = 0x0C;
inline constexpr std::uint8_t MISC_CLOCK_25 = 0x00;

// How the adapter stands when the machine powers on: by default as DOS leaves it at a prompt.
struct VgaPowerOn {
  std::uint8_t mode = 3;
  std::uint8_t rows = 25;  // text rows the BIOS reports (43 and 50 are EGA/VGA alternatives)
  // Display rows 0-25 (character, attribute); unset: blank cells, character 0x20, attribute 0x07.
  std::optional<std::array<std::uint8_t, SNAPSHOT_BYTES>> screen;
  std::uint8_t cursor_row = 0, cursor_col = 0;
};

class Vga {
 public:
  Vga(std::uint8_t* memory, std::uint8_t* bios_data, EventLog& log);

  void power_on(const VgaPowerOn& state);

  std::uint8_t read(std::uint16_t port, Ticks now);
  void write(std::uint16_t port, std::uint8_t value);
  void bios(Regs& regs);

  // Input Status 1 as the adapter computes it from the clock.
  static std::uint8_t input_status(Ticks now) { return in_retrace(now) ? 0x09 : 0x00; }
  void reset_flip_flop() { attr_flip_flop_data_ = false; }

  // Plane 2 at `offset` of segment 0xA000 while it is open to the program, else nullptr.
  std::uint8_t* font_window(std::uint16_t offset);

  // The dot clock in use and the dots of a character, and who is told when a write or a mode set
  // changes them (the machine, whose wall clock follows the clock).
  DotTiming timing() const;
  void on_timing_change(std::function<void()> call) { on_timing_change_ = std::move(call); }

  Snapshot snapshot(std::uint64_t frame) const;

 private:
  friend class Inspector;

  void set_mode(std::uint8_t al);
  void load_mode3_registers();
  void load_rom_font();
  void set_cursor_shape(std::uint8_t first, std::uint8_t last);
  void set_cursor_position(std::uint8_t row, std::uint8_t col);
  void set_page_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t col);
  void scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                 std::uint8_t bottom, std::uint8_t right);
  int text_rows() const;
  std::uint8_t mode() const;

  [[gnu::noinline]] void write_setup(std::uint16_t port, std::uint8_t value);
  void write_sequencer(std::uint8_t index, std::uint8_t value);
  void write_graphics(std::uint8_t index, std::uint8_t value);
  void write_crtc(std::uint8_t index, std::uint8_t value);
  void clock_written(const DotTiming& before);
  // Host access to plane 2 opens and closes as the sequencer and graphics registers change.
  bool font_plane_open() const;
  void update_font_access();
  void report_font_changes();
  void publish_font() const;

  std::uint8_t* memory_;     // segment 0xB800
  std::uint8_t* bios_data_;  // segment 0x0040
  EventLog& log_;

  std::array<std::array<std::uint8_t, 3>, 256> dac_{};
  std::uint8_t dac_write_index_ = 0;
  int dac_component_ = 0;
  std::array<std::uint8_t, 3> dac_pending_{};

  std::array<std::uint8_t, ATTR_REGISTER_COUNT> attr_{};
  std::uint8_t attr_address_ = ATTR_PALETTE_ADDRESS_SOURCE;
  bool attr_flip_flop_data_ = false;

  std::array<std::uint8_t, CRTC_REGISTER_COUNT> crtc_{};
  std::uint8_t crtc_index_ = 0;

  std::array<std::uint8_t, SEQ_REGISTER_COUNT> seq_{};
  std::uint8_t seq_index_ = 0;
  std::array<std::uint8_t, GC_REGISTER_COUNT> gc_{};
  std::uint8_t gc_index_ = 0;
  std::uint8_t misc_output_ = 0;
  std::function<void()> on_timing_change_;

  // Plane 2 as the program and the character generator use it, and the copy snapshots share: a
  // new copy (and generation) whenever a snapshot or the end of host access finds plane 2 changed.
  std::unique_ptr<FontPlane> font_plane_ = std::make_unique<FontPlane>();
  mutable std::shared_ptr<const FontPlane> published_font_;
  mutable std::uint64_t font_generation_ = 0;
  bool font_open_ = false;
  std::shared_ptr<const FontPlane> font_at_open_;  // plane 2 when host access opened
};

}  // namespace pc

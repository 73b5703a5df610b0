// The VGA adapter in colour text mode: display memory, DAC, attribute controller, CRT controller,
// Input Status 1, and the BIOS video functions that act on them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/services.h"
#include "pc/snapshot.h"
#include "pc/timing.h"

namespace pc {

class EventLog;

inline constexpr std::size_t VIDEO_MEMORY_BYTES = 32 * 1024;

// The adapter's ports in colour mode.
inline constexpr std::uint16_t ATTRIBUTE_ADDRESS_DATA = 0x3C0;  // index and data, by a flip-flop
inline constexpr std::uint16_t ATTRIBUTE_DATA_READ = 0x3C1;
inline constexpr std::uint16_t DAC_WRITE_INDEX = 0x3C8;
inline constexpr std::uint16_t DAC_DATA = 0x3C9;  // red, green, blue: three writes an entry
inline constexpr std::uint16_t CRTC_INDEX = 0x3D4;
inline constexpr std::uint16_t CRTC_DATA = 0x3D5;
inline constexpr std::uint16_t INPUT_STATUS_1 =
    0x3DA;  // bit 3 vertical retrace; resets the flip-flop

// The registers this model keeps, and what of them it honours:
//
// | register                       | index | honoured                                        |
// |--------------------------------|-------|-------------------------------------------------|
// | attribute palette 0-15         | 00-0F | six bits each: colour number -> DAC entry       |
// | attribute mode control         | 10    | bit 7 colour select for bits 4-5, bit 3 blink,  |
// |                                |       | bit 2 line graphics (9th dot of C0-DF)          |
// | attribute overscan colour      | 11    | the border colour                               |
// | attribute colour plane enable  | 12    | kept, not honoured                              |
// | attribute horizontal pel pan   | 13    | bits 0-3: 8 is no shift in 9-dot text           |
// | attribute colour select        | 14    | bits 2-3 (and 0-1 with mode control bit 7)      |
// | attribute address bit 5        |  -    | palette address source: 0 blanks the screen     |
// | CRTC 00-18                     | 00-18 | kept; the picture honours the ones below        |
// | CRTC preset row scan           | 08    | bits 0-4: scanlines the picture starts down     |
// | CRTC cursor start              | 0A    | bits 0-4 first line, bit 5 cursor off           |
// | CRTC cursor end                | 0B    | bits 0-4 last line                              |
// | CRTC cursor location high/low  | 0E/0F | the cursor's cell                               |
// | DAC entries 0-255              |  -    | six bits a component                            |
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
inline constexpr std::uint8_t CRTC_CURSOR_START = 0x0A;
inline constexpr std::uint8_t CRTC_CURSOR_END = 0x0B;
inline constexpr std::uint8_t CRTC_CURSOR_HIGH = 0x0E;
inline constexpr std::uint8_t CRTC_CURSOR_LOW = 0x0F;
inline constexpr std::uint8_t CRTC_REGISTER_COUNT = 0x19;
inline constexpr std::uint8_t CURSOR_DISABLE = 0x20;  // in cursor start
inline constexpr std::uint8_t SCANLINE_MASK = 0x1F;   // row scan, cursor start and end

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

  Snapshot snapshot(std::uint64_t frame) const;

  // Register state, for tests.
  const std::array<std::uint8_t, 3>& dac(int index) const { return dac_[std::size_t(index)]; }
  std::uint8_t attribute_register(int index) const { return attr_[std::size_t(index)]; }
  std::uint8_t crtc_register(int index) const { return crtc_[std::size_t(index)]; }
  bool attribute_flip_flop_is_data() const { return attr_flip_flop_data_; }
  std::uint8_t mode() const;

 private:
  void set_mode(std::uint8_t al);
  void load_mode3_registers();
  void set_cursor_shape(std::uint8_t first, std::uint8_t last);
  void set_cursor_position(std::uint8_t row, std::uint8_t col);
  void set_page_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t col);
  void scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                 std::uint8_t bottom, std::uint8_t right);
  int text_rows() const;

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
};

}  // namespace pc

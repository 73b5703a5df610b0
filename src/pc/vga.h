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
  std::uint8_t mode() const { return bios_data_[0x49]; }

 private:
  void set_mode(std::uint8_t al);
  void load_mode3_registers();
  void set_cursor_shape(std::uint8_t first, std::uint8_t last);
  void set_cursor_position(std::uint8_t row, std::uint8_t col);
  void scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                 std::uint8_t bottom, std::uint8_t right);
  int text_rows() const { return bios_data_[0x84] + 1; }

  std::uint8_t* memory_;     // segment 0xB800
  std::uint8_t* bios_data_;  // segment 0x0040
  EventLog& log_;

  std::array<std::array<std::uint8_t, 3>, 256> dac_{};
  std::uint8_t dac_write_index_ = 0;
  int dac_component_ = 0;
  std::array<std::uint8_t, 3> dac_pending_{};

  std::array<std::uint8_t, 0x15> attr_{};
  std::uint8_t attr_address_ = 0x20;
  bool attr_flip_flop_data_ = false;

  std::array<std::uint8_t, 0x19> crtc_{};
  std::uint8_t crtc_index_ = 0;
};

}  // namespace pc

// What tests look at inside the emulated PC: the registers behind the ports and the devices'
// counters. A program sees the PC through services.h and front ends through machine.h; neither
// needs this view, and nothing here changes the machine.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "pc/machine.h"

namespace pc {

class Inspector {
 public:
  explicit Inspector(const Machine& machine) : machine_(machine) {}

  const std::array<std::uint8_t, 3>& dac(int index) const { return vga().dac_[std::size_t(index)]; }
  std::uint8_t attribute_register(int index) const { return vga().attr_[std::size_t(index)]; }
  bool attribute_flip_flop_is_data() const { return vga().attr_flip_flop_data_; }
  std::uint8_t crtc_register(int index) const { return vga().crtc_[std::size_t(index)]; }
  std::uint8_t sequencer_register(int index) const { return vga().seq_[std::size_t(index)]; }
  std::uint8_t graphics_register(int index) const { return vga().gc_[std::size_t(index)]; }
  std::uint8_t misc_output() const { return vga().misc_output_; }
  // Plane 2 as it stands, whether or not it is open to the program.
  const FontPlane& font_plane() const { return *vga().font_plane_; }
  bool font_plane_open() const { return vga().font_open_; }

  // When the real-time clock reaches machine time `t`, at the rate of the dot clock in use.
  std::chrono::steady_clock::time_point wall_time(Ticks t) const { return machine_.wall(t); }

  const KeyboardController& keyboard() const { return machine_.kbc_; }
  const InterruptController& interrupt_controller() const { return machine_.pic_; }
  int lost_key_bytes() const { return machine_.lost_key_bytes_.load(); }

 private:
  const Vga& vga() const { return machine_.vga_; }
  const Machine& machine_;
};

inline Inspector inspect(const Machine& machine) {
  return Inspector(machine);
}

}  // namespace pc

// The keyboard side of the PC: scan code set 1 as the keyboard sends it, the keyboard controller's
// data port and system control port B, and the interrupt controller's end-of-interrupt.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// A key position in scan code set 1: its make code, and whether the keyboard sends the 0xE0
// prefix before it (the grey cursor block and keypad Enter). The break code is make | 0x80.
struct Set1Key {
  bool extended = false;
  std::uint8_t make = 0;
  friend bool operator==(const Set1Key&, const Set1Key&) = default;
};

namespace keys {
inline constexpr Set1Key esc{false, 0x01}, tab{false, 0x0F}, enter{false, 0x1C},
    kp_enter{true, 0x1C}, home{false, 0x47}, up{false, 0x48}, pgup{false, 0x49}, left{false, 0x4B},
    right{false, 0x4D}, end{false, 0x4F}, down{false, 0x50}, pgdn{false, 0x51},
    grey_home{true, 0x47}, grey_up{true, 0x48}, grey_pgup{true, 0x49}, grey_left{true, 0x4B},
    grey_right{true, 0x4D}, grey_end{true, 0x4F}, grey_down{true, 0x50}, grey_pgdn{true, 0x51};
}  // namespace keys

// The names the capture tool's key scripts use: esc, tab, enter, kp-enter, the keypad positions
// home ... pgdn, and grey-home ... grey-pgdn for the cursor block.
std::optional<Set1Key> key_by_name(std::string_view name);

// The bytes the keyboard sends for a key going down or up: the prefix, if any, then the code.
struct KeyBytes {
  std::uint8_t bytes[2] = {0, 0};
  int count = 0;
};
KeyBytes key_bytes(Set1Key key, bool down);

inline constexpr std::uint16_t KEYBOARD_DATA = 0x60;
inline constexpr std::uint16_t SYSTEM_CONTROL_B = 0x61;
inline constexpr std::uint8_t PORT_B_ACKNOWLEDGE = 0x80;  // pulsed high: the byte is taken
inline constexpr std::uint16_t PIC_COMMAND = 0x20;
inline constexpr std::uint8_t PIC_END_OF_INTERRUPT = 0x20;  // non-specific

// Port 0x60 holds the byte of the interrupt in progress; port 0x61 is system control port B,
// whose bit 7 pulsed high acknowledges the byte.
class KeyboardController {
 public:
  void load(std::uint8_t byte) { data_ = byte; }
  std::uint8_t read_data() const { return data_; }
  std::uint8_t read_port_b() const { return port_b_; }
  void write_port_b(std::uint8_t value);
  int acknowledgements() const { return acks_; }

 private:
  std::uint8_t data_ = 0;
  std::uint8_t port_b_ = 0x30;  // parity and timeout checks off, as the BIOS leaves them
  bool ack_high_ = false;
  int acks_ = 0;
};

// The 8259's view of IRQ 1: in service from delivery until a non-specific EOI (0x20 to port 0x20).
// While it is in service no further keyboard interrupt is delivered.
class InterruptController {
 public:
  void begin_irq1() { in_service_ = true; }
  void write_command(std::uint8_t value) {
    if (value == PIC_END_OF_INTERRUPT) in_service_ = false;
  }
  bool irq1_in_service() const { return in_service_; }

 private:
  bool in_service_ = false;
};

}  // namespace pc

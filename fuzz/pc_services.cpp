// libFuzzer target for the emulated PC: a program made of the input drives every service the
// program layer has (port reads and writes, word writes, BIOS video calls with any registers,
// writes into the BIOS data area and display memory, waits on any port and condition, keyboard
// interrupts at any moment) on a machine powered on in any state. Nothing may read or write
// outside the machine's memory, whatever the registers and the data area say; every event is
// formatted into the trace and every frame's picture taken.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() { return std::uint16_t(byte() | byte() << 8); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

Input* input = nullptr;

// Mostly the ports the devices answer, sometimes any port at all.
std::uint16_t port() {
  static constexpr std::array<std::uint16_t, 12> PORTS = {pc::ATTRIBUTE_ADDRESS_DATA,
                                                          pc::ATTRIBUTE_DATA_READ,
                                                          pc::DAC_WRITE_INDEX,
                                                          pc::DAC_DATA,
                                                          pc::CRTC_INDEX,
                                                          pc::CRTC_DATA,
                                                          pc::INPUT_STATUS_1,
                                                          pc::KEYBOARD_DATA,
                                                          pc::SYSTEM_CONTROL_B,
                                                          pc::PIC_COMMAND,
                                                          0x3C7,
                                                          0x3CC};
  const std::uint8_t pick = input->byte();
  return pick < 240 ? PORTS[pick % PORTS.size()] : input->word();
}

// A handler as the rule allows: the byte, the acknowledge pulse, and (usually) the EOI.
std::uint8_t last_key = 0;
void keyboard_handler() {
  last_key = pc::inb(pc::KEYBOARD_DATA);
  const std::uint8_t port_b = pc::inb(pc::SYSTEM_CONTROL_B);
  pc::outb(pc::SYSTEM_CONTROL_B, port_b | pc::PORT_B_ACKNOWLEDGE);
  pc::outb(pc::SYSTEM_CONTROL_B, port_b);
  if (last_key != 0x2A) pc::outb(pc::PIC_COMMAND, pc::PIC_END_OF_INTERRUPT);
}

int program(int, char**, char**) {
  unsigned checksum = 0;
  while (!input->empty()) {
    switch (input->byte() % 10) {
      case 0:
        checksum += pc::inb(port());
        break;
      case 1: {
        const std::uint16_t p = port();
        pc::outb(p, input->byte());
        break;
      }
      case 2: {
        const std::uint16_t p = port();
        pc::outw(p, input->word());
        break;
      }
      case 3: {
        pc::Regs r;
        r.ax = input->word();
        r.bx = input->word();
        r.cx = input->word();
        r.dx = input->word();
        pc::int10(r);
        checksum += r.ax + r.bx;
        break;
      }
      case 4:
      case 5: {
        const std::uint16_t segment = input->byte() & 1 ? 0x0040 : 0xB800;
        const std::uint16_t offset = input->word();
        if (std::uint8_t* p = pc::real_address(segment, offset)) *p = input->byte();
        break;
      }
      case 6:
        pc::halt();
        break;
      case 7: {
        const std::uint16_t p = port();
        const std::uint8_t mask = input->byte();
        pc::poll_port(p, mask, input->byte());
        break;
      }
      case 8:
        pc::set_vector(9, input->byte() & 1 ? keyboard_handler : pc::get_vector(9));
        break;
      case 9:
        checksum += pc::Machine::current().snapshot().cells[input->byte()];
        break;
    }
  }
  return int(checksum & 0x7F);
}

// Formats every event, as the capture tool's trace does.
class CountingTrace : public pc::TraceSink {
 public:
  void event(std::uint64_t, std::string_view name, std::string_view values) override {
    characters_ += name.size() + values.size();
  }

 private:
  std::size_t characters_ = 0;
};

// Takes every frame's picture.
class EveryFrame : public pc::FrameSink {
 public:
  std::uint64_t next_wanted(std::uint64_t frame) const override { return frame; }
  void frame(const pc::Snapshot& picture) override {
    if (picture.cursor_start > 31 || picture.row_scan > 31) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  input = &in;
  pc::VgaPowerOn power_on;
  power_on.mode = in.byte();
  power_on.rows = in.byte();
  power_on.cursor_row = in.byte();
  power_on.cursor_col = in.byte();
  pc::Machine machine(pc::Clock::virtual_time, power_on);
  CountingTrace trace;
  machine.attach_trace(&trace);
  EveryFrame frames;
  machine.attach_frames(&frames);
  machine.set_frame_limit(1 + in.byte() % 16);
  for (int keys = in.byte() % 8; keys > 0; --keys) {
    machine.schedule_key_byte(in.word() * std::uint64_t{97}, in.byte());
  }
  try {
    machine.run(program, 0, nullptr, nullptr);
  } catch (const pc::Stopped&) {
  }
  input = nullptr;
  return 0;
}

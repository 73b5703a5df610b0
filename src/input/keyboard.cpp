#include "input/keyboard.h"

namespace quillmoor {

std::atomic<std::uint8_t> key_down[128];
std::uint16_t kbd_installed = 0;
pc::InterruptHandler saved_kbd_vector = nullptr;

void keyboard_load() {
  for (auto& entry : key_down) entry = 0;
  kbd_installed = 0;
  saved_kbd_vector = nullptr;
}

// Guarded by the flag, so a second install can never save the program's own handler as the
// one to give back.
void kbd_install() {
  if (kbd_installed) return;
  saved_kbd_vector = pc::get_vector(9);
  pc::set_vector(9, kbd_isr);
  kbd_installed = 1;
}

void kbd_remove() {
  if (!kbd_installed) return;
  pc::set_vector(9, saved_kbd_vector);
  kbd_installed = 0;
}

std::uint8_t kbd_read_data() {
  return pc::inb(0x60);
}

// Pulse bit 7 of system control port B to tell the controller the byte has been taken.
void kbd_ack() {
  const std::uint8_t port_b = pc::inb(0x61);
  pc::outb(0x61, port_b | 0x80);
  pc::outb(0x61, port_b);
}

// One byte per interrupt, one store per byte. Prefix bytes (0xE0, 0xE1) and keyboard replies are
// taken the same way; they only touch entries that nothing reads. The byte is never passed on,
// so no keystroke reaches the BIOS while this handler is in place.
void kbd_isr() {
  const std::uint8_t byte = kbd_read_data();
  key_down[byte & 0x7F] = (byte & 0x80) ? 0 : 1;
  kbd_ack();
  pc::outb(0x20, 0x20);  // non-specific end of interrupt to the 8259
}

}  // namespace quillmoor

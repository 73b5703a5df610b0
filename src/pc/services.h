// What the program sees of the PC: port I/O, the BIOS video service, the DOS interrupt vector
// service, real-mode memory, standard output and the two ways to wait. On a DOS build these are
// inp/outp/int86 and friends; here they are served by the emulated machine that is running.
#pragma once

#include <cstdint>

namespace pc {

// Byte and word port I/O. A word write puts the low byte at port and the high byte at port + 1,
// as the 8086's OUT DX, AX does.
std::uint8_t inb(std::uint16_t port);
void outb(std::uint16_t port, std::uint8_t value);
void outw(std::uint16_t port, std::uint16_t value);

// Reads the port until (value & mask) == want. Stands for a busy loop of reads; every read's side
// effect is kept (a read of Input Status 1 resets the attribute controller's flip-flop). The clock
// jumps or sleeps to the moment the condition holds instead of spinning.
void poll_port(std::uint16_t port, std::uint8_t mask, std::uint8_t want);

// Waits for the next interrupt or the next frame edge, as HLT does. Every busy loop on memory that
// an interrupt handler writes calls it once per pass.
void halt();

// The register file of an INT 10h call.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;

  std::uint8_t al() const { return std::uint8_t(ax); }
  std::uint8_t ah() const { return std::uint8_t(ax >> 8); }
  std::uint8_t bl() const { return std::uint8_t(bx); }
  std::uint8_t bh() const { return std::uint8_t(bx >> 8); }
  std::uint8_t cl() const { return std::uint8_t(cx); }
  std::uint8_t ch() const { return std::uint8_t(cx >> 8); }
  std::uint8_t dl() const { return std::uint8_t(dx); }
  std::uint8_t dh() const { return std::uint8_t(dx >> 8); }
};
void int10(Regs& regs);

// DOS INT 21h functions 35h and 25h. An interrupt handler is a far code address; here a function.
using InterruptHandler = void (*)();
InterruptHandler get_vector(std::uint8_t vector);
void set_vector(std::uint8_t vector, InterruptHandler handler);

// Real-mode memory. Segment 0xB800 is the colour text buffer (32 KiB), segment 0x0040 the BIOS
// data area, and segment 0xA000 the VGA's font plane (plane 2, 64 KiB) while the sequencer and
// graphics controller map it there for the program (see vga.h); nothing else is mapped. A pointer
// into the font plane is good while plane 2 stays mapped: the model leaves writes through it after
// that unseen until the next time the program maps plane 2.
std::uint8_t* real_address(std::uint16_t segment, std::uint16_t offset);

// Writes a string to standard output as the C library's printf does for text without conversions:
// returns the number of characters written, or -1 if standard output reports an error.
int print(const char* text);

}  // namespace pc

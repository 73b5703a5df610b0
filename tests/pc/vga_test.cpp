// The VGA model, driven through its ports and the BIOS the way a DOS program drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "pc/inspect.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace {

using pc::inb;
using pc::outb;

// Drives the display as a DOS program does, through port writes, BIOS video calls and direct
// writes to memory, then checks the returned registers, the inspector's view or a snapshot. The
// bios helper loads four registers, makes the call and returns them as the BIOS left them, so a
// result is read from the same object. The helpers act on the current machine, which a test must
// build first. Order matters at the ports: a read of 0x3DA makes the next write to 0x3C0 an index,
// and writes there then alternate between data and index.
pc::Regs bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  pc::int10(r);
  return r;
}

// Each cell is two bytes, character then attribute, so row r, column c of page 0 starts at (r * 80
// + c) * 2.
std::uint8_t* video() {
  return pc::real_address(0xB800, 0);
}

TEST(AttributeController, StatusReadThenIndexAndValueSetsPanning) {
  pc::Machine m(pc::Clock::virtual_time);
  outb(0x3C0, 0x13 | 0x20);  // leave the flip-flop in its data state
  (void)inb(0x3DA);
  // 0x33 is index 0x13 plus bit 5, the palette address source that keeps the picture on. The 0x28
  // after it is data, of which the panning register keeps the low four bits: 8.
  outb(0x3C0, 0x33);
  outb(0x3C0, 0x28);
  EXPECT_EQ(pc::inspect(m).attribute_register(0x13), 8);
  EXPECT_FALSE(pc::inspect(m).attribute_flip_flop_is_data());
  EXPECT_TRUE(m.snapshot().display_on);
}

TEST(AttributeController, FlipFlopLeftInDataStateLandsTheWritesTheOtherWayRound) {
  pc::Machine m(pc::Clock::virtual_time);
  (void)inb(0x3DA);
  outb(0x3C0, 0x20 | 0x05);  // an odd write: index 5 selected, flip-flop now in data state
  outb(0x3C0, 0x33);         // lands as data in palette register 5
  outb(0x3C0, 0x28);         // lands as an index: 8, palette address source on
  EXPECT_EQ(pc::inspect(m).attribute_register(0x05), 0x33);
  EXPECT_EQ(pc::inspect(m).attribute_register(0x13), 8) << "panning must not have been written";
  EXPECT_EQ(inb(0x3C0), 0x28);
  // Three writes since the status read, an odd number, leave the flip-flop in its data state.
  EXPECT_TRUE(pc::inspect(m).attribute_flip_flop_is_data());
}

TEST(AttributeController, IndexWithoutPaletteAddressSourceBlanksTheScreen) {
  pc::Machine m(pc::Clock::virtual_time);
  (void)inb(0x3DA);
  outb(0x3C0, 0x13);
  EXPECT_FALSE(m.snapshot().display_on);
  // This data write returns the flip-flop to its index state; without it the 0x20 below would land
  // as data and the screen would stay blank.
  outb(0x3C0, 0x08);
  outb(0x3C0, 0x20);
  EXPECT_TRUE(m.snapshot().display_on);
}

TEST(Dac, EntryChangesOnTheThirdDataWriteAndTheIndexStepsOn) {
  pc::Machine m(pc::Clock::virtual_time);
  outb(0x3C8, 2);
  outb(0x3C9, 10);
  outb(0x3C9, 20);
  EXPECT_EQ(pc::inspect(m).dac(2), (std::array<std::uint8_t, 3>{0, 42, 0})) << "changed too early";
  outb(0x3C9, 30);
  EXPECT_EQ(pc::inspect(m).dac(2), (std::array<std::uint8_t, 3>{10, 20, 30}));
  // No new index is written: after three components the DAC has stepped from entry 2 to entry 3.
  // 0x7F keeps its low six bits, 63.
  outb(0x3C9, 0x7F);  // 6 bits only
  outb(0x3C9, 1);
  outb(0x3C9, 2);
  EXPECT_EQ(pc::inspect(m).dac(3), (std::array<std::uint8_t, 3>{63, 1, 2}));
  EXPECT_EQ(m.snapshot().colours[2], (pc::Rgb6{10, 20, 30}));
}

TEST(Dac, ANewIndexRestartsTheCycle) {
  pc::Machine m(pc::Clock::virtual_time);
  outb(0x3C8, 2);
  // This lone component must be dropped. If it still counted, entry 2 would become 5, 1, 2 and the
  // 3 would begin entry 3.
  outb(0x3C9, 5);
  outb(0x3C8, 2);
  outb(0x3C9, 1);
  outb(0x3C9, 2);
  outb(0x3C9, 3);
  EXPECT_EQ(pc::inspect(m).dac(2), (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST(Crtc, WordWriteSetsPresetRowScan) {
  pc::Machine m(pc::Clock::virtual_time);
  // A word write sends the low byte to the index port 0x3D4 and the high byte to the data port
  // 0x3D5: register 8 gets 8.
  pc::outw(0x3D4, 0x0808);
  EXPECT_EQ(pc::inspect(m).crtc_register(0x08), 8);
  EXPECT_EQ(m.snapshot().row_scan, 8);
  outb(0x3D4, 0x08);
  EXPECT_EQ(inb(0x3D5), 8);
}

TEST(InputStatus, RetraceBitFollowsTheClock) {
  pc::Machine m(pc::Clock::virtual_time);
  EXPECT_EQ(inb(0x3DA) & 0x08, 0x08) << "power-on is the start of frame 0's retrace";
  pc::poll_port(0x3DA, 0x08, 0);
  EXPECT_EQ(m.now(), pc::RETRACE_DOTS);
  EXPECT_EQ(inb(0x3DA) & 0x08, 0);
  pc::poll_port(0x3DA, 0x08, 0x08);
  EXPECT_EQ(m.now(), pc::DOTS_PER_FRAME);
  EXPECT_EQ(m.frame(), 1u);
  pc::poll_port(0x3DA, 0x08, 0x08);
  EXPECT_EQ(m.now(), pc::DOTS_PER_FRAME) << "already in retrace: one read";
}

TEST(InputStatus, PollResetsTheFlipFlopEvenWhenItReturnsAtOnce) {
  pc::Machine m(pc::Clock::virtual_time);
  outb(0x3C0, 0x33);
  ASSERT_TRUE(pc::inspect(m).attribute_flip_flop_is_data());
  // The machine is still in frame 0's retrace, so the first read satisfies the poll, and that one
  // read must also reset the flip-flop.
  pc::poll_port(0x3DA, 0x08, 0x08);
  EXPECT_FALSE(pc::inspect(m).attribute_flip_flop_is_data());
}

TEST(Bios, PowerOnIsADosPromptInMode3) {
  pc::Machine m(pc::Clock::virtual_time);
  EXPECT_EQ(bios(0x0F00).al(), 3);
  EXPECT_EQ(bios(0x0F00).ah(), 80);
  // This BIOS data byte holds the number of rows less one, so 24 means 25 rows.
  EXPECT_EQ(*pc::real_address(0x40, 0x84), 24);
  EXPECT_EQ(bios(0x0800).ax, 0x0720);
  // Byte 4158 is (25 * 80 + 79) * 2, the last cell of a 26th row, so memory below the visible
  // screen starts out blank too.
  EXPECT_EQ(video()[4158], 0x20);
  EXPECT_EQ(video()[4159], 0x07);
}

TEST(Bios, PowerOnInAnotherModeOrWithOtherContents) {
  pc::VgaPowerOn state;
  state.mode = 0x13;
  state.screen.emplace();
  // Character and attribute bytes are alike, so the read at the cursor gives 0x4141 whichever cell
  // it lands on.
  state.screen->fill(0x41);
  state.cursor_row = 1;
  state.cursor_col = 2;
  pc::Machine m(pc::Clock::virtual_time, state);
  EXPECT_EQ(bios(0x0F00).al(), 0x13);
  EXPECT_EQ(bios(0x0800).ax, 0x4141);
  EXPECT_FALSE(m.snapshot().text_mode);
}

TEST(Bios, Mode3SetRestoresDefaultsAndBlanksMemory) {
  pc::Machine m(pc::Clock::virtual_time);
  video()[0] = 'x';
  video()[4000] = 'y';
  outb(0x3C8, 2);
  for (int i = 0; i < 3; ++i) outb(0x3C9, 63);
  (void)inb(0x3DA);
  outb(0x3C0, 0x33);
  outb(0x3C0, 0x20);
  pc::outw(0x3D4, 0x0808);
  bios(0x0100, 0, 0x0700);
  bios(0x0003);
  EXPECT_EQ(video()[0], 0x20);
  EXPECT_EQ(video()[1], 0x07);
  EXPECT_EQ(video()[4000], 0x20);
  const pc::Snapshot s = m.snapshot();
  EXPECT_EQ(s.colours[2], (pc::Rgb6{0, 42, 0}));
  EXPECT_EQ(s.colours[6], (pc::Rgb6{42, 21, 0})) << "brown through palette register 0x14";
  EXPECT_EQ(s.colours[15], (pc::Rgb6{63, 63, 63}));
  EXPECT_EQ(s.pan, 8);
  EXPECT_EQ(s.row_scan, 0);
  EXPECT_EQ(s.cursor_start, 13);
  EXPECT_EQ(s.cursor_end, 14);
  EXPECT_EQ(s.cursor_address, 0);
}

TEST(Bios, ModeSetWithBit7KeepsMemory) {
  pc::Machine m(pc::Clock::virtual_time);
  video()[0] = 'x';
  bios(0x0083);
  EXPECT_EQ(video()[0], 'x');
}

TEST(Bios, CursorShapeStartBelowEndShowsNoCursor) {
  pc::Machine m(pc::Clock::virtual_time);
  bios(0x0100, 0, 0x0700);
  pc::Snapshot s = m.snapshot();
  EXPECT_GT(s.cursor_start, s.cursor_end);
  bios(0x0100, 0, 0x0607);
  s = m.snapshot();
  EXPECT_EQ(s.cursor_start, 13);
  EXPECT_EQ(s.cursor_end, 14);
}

TEST(Bios, ScrollWindowUpWithZeroLinesBlanksTheWindowOnly) {
  pc::Machine m(pc::Clock::virtual_time);
  // 4160 bytes are 26 rows of 160, so the row just below the screen is marked as well.
  for (int i = 0; i < 4160; i += 2) video()[i] = 'x';
  bios(0x0600, 0x1E00, 0x0101, 0x0203);  // rows 1-2, columns 1-3, attribute 0x1E
  auto cell = [](int row, int col) { return video() + (row * 80 + col) * 2; };
  EXPECT_EQ(cell(1, 1)[0], 0x20);
  EXPECT_EQ(cell(1, 1)[1], 0x1E);
  EXPECT_EQ(cell(2, 3)[0], 0x20);
  EXPECT_EQ(cell(1, 0)[0], 'x');
  EXPECT_EQ(cell(1, 4)[0], 'x');
  EXPECT_EQ(cell(3, 1)[0], 'x');
  bios(0x0600, 0x0700, 0x0000, 0x184F);
  EXPECT_EQ(cell(24, 79)[0], 0x20);
  EXPECT_EQ(cell(25, 0)[0], 'x') << "row 25 is outside the 25-row screen";
}

TEST(Bios, ScrollWindowUpByLinesMovesRowsUp) {
  pc::Machine m(pc::Clock::virtual_time);
  for (int row = 0; row < 25; ++row) video()[row * 160] = std::uint8_t('a' + row);
  // Two lines up: row 2's 'c' reaches row 0, row 24's 'y' reaches row 22, and rows 23 and 24 are
  // blanked.
  bios(0x0602, 0x0700, 0x0000, 0x184F);
  EXPECT_EQ(video()[0], 'c');
  EXPECT_EQ(video()[22 * 160], 'y');
  EXPECT_EQ(video()[23 * 160], 0x20);
}

TEST(Bios, CursorPositionAndReadAttribute) {
  pc::Machine m(pc::Clock::virtual_time);
  video()[(3 * 80 + 4) * 2] = 'q';
  video()[(3 * 80 + 4) * 2 + 1] = 0x9E;
  bios(0x0200, 0, 0, 0x0304);
  EXPECT_EQ(bios(0x0800).ax, 0x9E00 | 'q');
  EXPECT_EQ(m.snapshot().cursor_address, 3 * 80 + 4);
}

// A program can write any cursor position and row count into the BIOS data area; the BIOS
// functions that use them stay inside display memory.
TEST(Bios, ReadAtACursorPastDisplayMemoryWrapsInsideIt) {
  pc::Machine m(pc::Clock::virtual_time);
  std::uint8_t* bda = pc::real_address(0x0040, 0);
  bda[0x50] = 255;  // column
  bda[0x51] = 255;  // row: (255 * 80 + 255) * 2 = 41310, past the 32 KiB
  // The address wraps at 32 KiB, so the read lands at 41310 - 32768 = 8542.
  video()[41310 - 32768] = 'w';
  video()[41310 - 32768 + 1] = 0x1F;
  EXPECT_EQ(bios(0x0800).ax, 0x1F00 | 'w');
}

TEST(Bios, EachPageHasItsCursorAndItsMemory) {
  pc::Machine m(pc::Clock::virtual_time);
  video()[0x1000 + (2 * 80 + 3) * 2] = 'p';  // page 1 starts 4 KiB in
  bios(0x0200, 0x0100, 0, 0x0203);           // page 1's cursor to row 2, column 3
  EXPECT_EQ(m.snapshot().cursor_address, 0) << "page 0, the one shown, keeps its cursor";
  EXPECT_EQ(bios(0x0800, 0x0100).al(), 'p');
  EXPECT_EQ(bios(0x0800, 0x0900).al(), 'p') << "the BIOS has eight pages: 9 is 1";
  EXPECT_EQ(bios(0x0800).al(), ' ');
}

TEST(Bios, ScrollStopsAtTheEndOfDisplayMemory) {
  pc::Machine m(pc::Clock::virtual_time);
  std::uint8_t* bda = pc::real_address(0x0040, 0);
  bda[0x84] = 254;  // the BIOS now reports 255 rows, more than 32 KiB holds
  // Copied after the row count is changed, so that the comparison at the end shows whether the
  // scroll wrote into the BIOS data area.
  const std::array<std::uint8_t, 256> data_area = [&] {
    std::array<std::uint8_t, 256> copy;
    std::copy(bda, bda + 256, copy.begin());
    return copy;
  }();
  bios(0x0600, 0x4E00, 0x0000, 0xFF4F);  // blank rows 0-255 in yellow on red
  // 32768 / 160 is 204.8, so rows 0 to 203 are whole and only 128 bytes of row 204 fit.
  EXPECT_EQ(video()[(203 * 80 + 79) * 2 + 1], 0x4E) << "the last whole row";
  EXPECT_EQ(video()[204 * 160 + 1], 0x07) << "the part row after it stays";
  EXPECT_TRUE(std::equal(data_area.begin(), data_area.end(), bda));
}

}  // namespace

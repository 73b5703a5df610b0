// The VGA's dot clocks and the CRT controller's layout of the text: clock select and clocking
// mode with the frame timing they give, start address, offset and pel panning, driven through
// the ports.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pc/inspect.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "support/vga_ports.h"

namespace {

using Lines = std::vector<std::string>;

struct ClockCase {
  std::uint8_t misc, clocking;  // miscellaneous output, sequencer clocking mode
  std::uint32_t hz;
  int dots;
  pc::Rational frame_rate;
  std::uint64_t dots_per_frame;
};

// Mode 3 (28.322 MHz, 9 dots), the 640-dot modes' pairing (25.175 MHz, 8 dots), and the two
// others, whose frames the same CRT timing makes slower or faster.
const ClockCase CLOCKS[] = {
    {0x67, 0x00, 28'322'000, 9, {283220, 4041}, 900 * 449},
    {0x63, 0x01, 25'175'000, 8, {125875, 1796}, 800 * 449},
    {0x63, 0x00, 25'175'000, 9, {251750, 4041}, 900 * 449},
    {0x67, 0x01, 28'322'000, 8, {70805, 898}, 800 * 449},
    {0x6B, 0x00, 28'322'000, 9, {283220, 4041}, 900 * 449},  // external clock: not wired here
};

TEST(DotClock, ClockSelectAndClockingModeGiveTheFrameTiming) {
  for (const ClockCase& c : CLOCKS) {
    pc::Machine m(pc::Clock::virtual_time);
    support::TraceLines trace;
    m.attach_trace(&trace);
    pc::outb(0x3C2, c.misc);
    support::write_sequencer(0x01, c.clocking);
    SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.dots) + " dots");
    EXPECT_EQ(pc::inb(0x3CC), c.misc);
    const pc::DotTiming t = m.timing();
    EXPECT_EQ(t.clock_hz, c.hz);
    EXPECT_EQ(t.dots_per_character, c.dots);
    EXPECT_EQ(t.dots_per_frame(), c.dots_per_frame);
    EXPECT_EQ(m.frame_rate(), c.frame_rate);
    const pc::Snapshot s = m.snapshot();
    EXPECT_EQ(s.dot_clock_hz, c.hz);
    EXPECT_EQ(pc::picture_width(s), 80 * c.dots);
    // One event for each write that changed the clock or the character width.
    Lines want;
    if (c.hz != 28'322'000) want.push_back("clock " + std::to_string(c.hz) + " 9");
    if (c.dots == 8) want.push_back("clock " + std::to_string(c.hz) + " 8");
    EXPECT_EQ(trace.lines, want);
    // Frames and machine time are counted alike on every clock: retrace N starts at tick
    // N x 404100.
    pc::poll_port(0x3DA, 0x08, 0);
    pc::poll_port(0x3DA, 0x08, 0x08);
    EXPECT_EQ(m.now(), pc::DOTS_PER_FRAME);
    EXPECT_EQ(m.frame(), 1u);
  }
}

TEST(DotClock, TheRealTimeClockRunsAtTheRateOfTheClockInUse) {
  pc::Machine m(pc::Clock::real_time);
  const pc::Inspector look(m);
  using std::chrono::seconds;
  // 283220 frames of mode 3 last 4041 s exactly.
  EXPECT_EQ(look.wall_time(pc::frame_start(283220)) - look.wall_time(0), seconds(4041));
  support::set_8_dot_clock();
  // After the change at tick 0: 125875 frames of 800 x 449 dots at 25.175 MHz last 1796 s.
  EXPECT_EQ(look.wall_time(pc::frame_start(125875)) - look.wall_time(0), seconds(1796));
  EXPECT_EQ(m.frame_rate(), (pc::Rational{125875, 1796}));
  // A mode set brings mode 3's clock back.
  pc::Regs r;
  r.ax = 0x0003;
  pc::int10(r);
  EXPECT_EQ(m.timing(), pc::DotTiming{});
  EXPECT_EQ(look.wall_time(pc::frame_start(283220)) - look.wall_time(0), seconds(4041));
}

TEST(DotClock, AChangeMidRunKeepsTheWallClockContinuous) {
  pc::Machine m(pc::Clock::real_time);
  const pc::Inspector look(m);
  pc::poll_port(0x3DA, 0x08, 0);  // to the end of frame 0's retrace
  const pc::Ticks t = m.now();
  const auto at_change = look.wall_time(t);
  support::set_8_dot_clock();
  EXPECT_EQ(look.wall_time(t), at_change);
  // 28321875 ticks a second from there: 9 ticks to each 8-dot character clock at 25.175 MHz.
  EXPECT_EQ(look.wall_time(t + 28'321'875) - at_change, std::chrono::seconds(1));
}

TEST(Crtc, StartAddressAndOffsetPlaceTheDisplayRows) {
  pc::Machine m(pc::Clock::virtual_time);
  support::TraceLines trace;
  m.attach_trace(&trace);
  support::write_crtc(0x13, 80);  // rows of 160 cells: art twice the screen's width
  support::write_crtc(0x0C, 0x01);
  support::write_crtc(0x0D, 0x2C);
  EXPECT_EQ(trace.lines, (Lines{"offset 80", "start 256", "start 300"}));
  const pc::Snapshot s = m.snapshot();
  EXPECT_EQ(s.start_address, 300);
  EXPECT_EQ(s.offset, 80);
  EXPECT_EQ(pc::row_address(s, 0), 300);
  EXPECT_EQ(pc::row_address(s, 2), 300 + 2 * 160);
  // The addresses wrap round inside the 16384 cells of display memory.
  support::write_crtc(0x0C, 0x3F);
  support::write_crtc(0x0D, 0xF0);
  const pc::Snapshot w = m.snapshot();
  EXPECT_EQ(pc::row_address(w, 1), (0x3FF0 + 160) % 16384);
  pc::real_address(0xB800, 0)[2 * 5] = 'w';
  EXPECT_EQ(pc::display_cell(m.snapshot(), 0, 0x10 + 5)[0], 'w');
  // The cursor shows in whichever row holds its cell: cell 19 is column 35 of the row that
  // starts at 16368 and wraps round.
  support::write_crtc(0x0E, 0x00);
  support::write_crtc(0x0F, 19);
  EXPECT_EQ(pc::cursor_column(m.snapshot(), 0), 35);
  EXPECT_EQ(pc::cursor_column(m.snapshot(), 1), -1);
}

// What a wide-art viewer's smooth pan to the right by one dot a frame writes, register by
// register: the pel panning through a cell, then the start address one cell on with the panning
// back at no shift.
TEST(Crtc, APanOneDotAFrameIsTracedRegisterByRegister) {
  struct Case {
    bool eight_dots;
    Lines want;
    std::vector<int> shifts;
  };
  const Case cases[] = {
      {false,
       {"pan 0", "pan 1", "pan 2", "pan 3", "pan 4", "pan 5", "pan 6", "pan 7", "start 0",
        "start 1", "pan 8"},
       {1, 2, 3, 4, 5, 6, 7, 8, 0}},
      {true,
       {"pan 1", "pan 2", "pan 3", "pan 4", "pan 5", "pan 6", "pan 7", "start 0", "start 1",
        "pan 0"},
       {1, 2, 3, 4, 5, 6, 7, 0}},
  };
  for (const Case& c : cases) {
    pc::Machine m(pc::Clock::virtual_time);
    if (c.eight_dots) support::set_8_dot_clock();
    support::TraceLines trace;
    m.attach_trace(&trace);
    const int dots = c.eight_dots ? 8 : 9;
    std::vector<int> shifts;
    for (int x = 1; x <= dots; ++x) {
      const int cell = x / dots, dot = x % dots;
      if (cell > 0 && dot == 0) {
        support::write_crtc(0x0C, std::uint8_t(cell >> 8));
        support::write_crtc(0x0D, std::uint8_t(cell));
      }
      // 9-dot text counts the panning 8, 0-7; 8-dot text 0-7.
      const int pan = c.eight_dots ? dot : (dot + 8) % 9;
      support::write_attribute(0x13, std::uint8_t(pan));
      shifts.push_back(pc::pel_shift(m.snapshot()));
    }
    EXPECT_EQ(trace.lines, c.want) << dots << " dots";
    EXPECT_EQ(shifts, c.shifts) << dots << " dots";
    EXPECT_EQ(m.snapshot().start_address, 1);
  }
}

TEST(Crtc, PelPanningShiftsByTheCharacterWidthsCount) {
  struct Case {
    bool eight_dots;
    std::uint8_t pan;
    int shift;
  };
  const Case cases[] = {{false, 8, 0}, {false, 0, 1}, {false, 7, 8}, {false, 9, 0}, {false, 15, 0},
                        {true, 0, 0},  {true, 1, 1},  {true, 7, 7},  {true, 8, 0},  {true, 15, 0}};
  for (const Case& c : cases) {
    pc::Machine m(pc::Clock::virtual_time);
    if (c.eight_dots) support::set_8_dot_clock();
    support::write_attribute(0x13, c.pan);
    EXPECT_EQ(pc::pel_shift(m.snapshot()), c.shift)
        << int(c.pan) << (c.eight_dots ? " at 8 dots" : " at 9 dots");
  }
}

TEST(Crtc, AModeSetRestoresModeThreesLayout) {
  pc::Machine m(pc::Clock::virtual_time);
  support::set_8_dot_clock();
  support::write_crtc(0x13, 100);
  support::write_crtc(0x0D, 7);
  support::write_crtc(0x09, 0x07);
  support::write_sequencer(0x03, 0x04);
  support::TraceLines trace;
  m.attach_trace(&trace);
  pc::Regs r;
  r.ax = 0x0003;
  pc::int10(r);
  EXPECT_EQ(trace.lines, (Lines{"mode 3"})) << "the mode's defaults come with its one event";
  const pc::Snapshot s = m.snapshot();
  EXPECT_EQ(s.offset, 40);
  EXPECT_EQ(s.start_address, 0);
  EXPECT_EQ(pc::cell_height(s), 16);
  EXPECT_EQ(pc::picture_width(s), 720);
  EXPECT_EQ(s.dot_clock_hz, 28'322'000u);
  EXPECT_EQ(s.font_a, 0);
}

}  // namespace

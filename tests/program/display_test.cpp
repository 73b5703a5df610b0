// The display operations on the emulated VGA: retrace waits, copies, the attribute painter, the
// palette and scroll registers, and the BIOS services.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/virtual_run.h"
#include "display/display.h"
#include "pc/inspect.h"
#include "pc/machine.h"

namespace {

using namespace quillmoor;

std::uint8_t* video() {
  return pc::real_address(0xB800, 0);
}

// A source image whose every cell says where it came from.
std::vector<Cell> numbered_image(int rows) {
  std::vector<Cell> image(std::size_t(rows) * 80);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = {std::uint8_t(i / 80), 0x1F};
  return image;
}

pc::VgaPowerOn marked_row_25() {
  pc::VgaPowerOn state;
  state.screen.emplace();
  for (std::size_t i = 0; i < state.screen->size(); i += 2) {
    (*state.screen)[i] = i >= 4000 ? 'R' : '.';
    (*state.screen)[i + 1] = i >= 4000 ? 0x4E : 0x07;
  }
  return state;
}

bool row_25_is_marked() {
  for (int i = 4000; i < 4160; i += 2) {
    if (video()[i] != 'R' || video()[i + 1] != 0x4E) return false;
  }
  return true;
}

TEST(RetraceWaits, CalledInsideAndOutsideARetrace) {
  pc::Machine m(pc::Clock::virtual_time);
  display_load();
  wait_in_retrace();  // power-on is inside retrace 0: at once
  EXPECT_EQ(m.now(), 0u);
  wait_retrace_start();  // inside a retrace: waits it out and returns at the next one
  EXPECT_EQ(m.now(), pc::frame_start(1));
  wait_retrace_end();
  EXPECT_EQ(m.now(), pc::retrace_end(1));
  wait_retrace_end();  // outside: at once
  EXPECT_EQ(m.now(), pc::retrace_end(1));
  wait_retrace_start();  // outside: the next start
  EXPECT_EQ(m.now(), pc::frame_start(2));
  wait_retrace_end();
  wait_in_retrace();
  EXPECT_EQ(m.now(), pc::frame_start(3));
}

TEST(CopyRows, CopiesAtMost25RowsAndLeavesTheRest) {
  struct Case {
    std::uint8_t rows;
    int copied_rows;
  };
  for (const Case c :
       {Case{0, 0}, Case{18, 18}, Case{25, 25}, Case{26, 25}, Case{200, 25}, Case{255, 25}}) {
    pc::Machine m(pc::Clock::virtual_time, marked_row_25());
    const auto image = numbered_image(255);
    copy_rows(image.data(), c.rows);
    for (int row = 0; row < 25; ++row) {
      const std::uint8_t* cell = video() + row * 160;
      if (row < c.copied_rows) {
        EXPECT_EQ(cell[0], row) << "rows " << int(c.rows);
        EXPECT_EQ(cell[159], 0x1F);
      } else {
        EXPECT_EQ(cell[0], '.') << "rows " << int(c.rows) << " row " << row;
      }
    }
    EXPECT_TRUE(row_25_is_marked()) << "rows " << int(c.rows);
  }
}

TEST(ShowScreen, WaitsForARetraceStartAndCopies2000Cells) {
  pc::Machine m(pc::Clock::virtual_time, marked_row_25());
  const auto image = numbered_image(26);
  pc::poll_port(0x3DA, 0x08, 0);
  show_screen(image.data());
  EXPECT_EQ(m.now(), pc::frame_start(1));
  EXPECT_EQ(video()[24 * 160], 24);
  EXPECT_TRUE(row_25_is_marked());
}

TEST(PaintAttr, CountZeroOrNegativePaintsNothingAndElevenPaintsElevenAttributes) {
  for (const std::int16_t count :
       {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768), std::int16_t(11)}) {
    pc::Machine m(pc::Clock::virtual_time);
    std::array<std::uint8_t, 4160> before;
    std::copy(video(), video() + 4160, before.begin());
    paint_attr(12, 0, count, 0x20);
    for (int i = 0; i < 4160; ++i) {
      const int cell = i / 2;
      const bool painted = count > 0 && i % 2 == 1 && cell >= 12 && cell <= 22;
      EXPECT_EQ(video()[i], painted ? 0x20 : before[std::size_t(i)])
          << "count " << count << " byte " << i;
    }
  }
}

TEST(SetScrollRegs, WritesPanningThenPresetRowScan) {
  struct Case {
    std::uint16_t pan, row_scan;
    std::uint8_t panning, preset;
  };
  for (const Case c : {Case{9, 8, 8, 8}, Case{9, 0, 8, 0}, Case{9, 3072, 8, 0}, Case{9, 24, 8, 8},
                       Case{1, 15, 0, 15}, Case{5, 0x1F7, 4, 7}}) {
    pc::Machine m(pc::Clock::virtual_time);
    frontend::TraceRecorder trace;
    m.attach_trace(&trace);
    wait_retrace_start();
    set_scroll_regs(c.pan, c.row_scan);
    EXPECT_EQ(pc::inspect(m).attribute_register(0x13), c.panning) << c.pan;
    EXPECT_EQ(pc::inspect(m).crtc_register(0x08), c.preset) << c.row_scan;
    EXPECT_EQ(pc::inb(0x3C0), 0x33) << "index 0x13 with the palette address source on";
    EXPECT_FALSE(pc::inspect(m).attribute_flip_flop_is_data());
    EXPECT_TRUE(m.snapshot().display_on);
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0], "1 pan " + std::to_string(c.panning));
    EXPECT_EQ(trace.lines()[1], "1 rowscan " + std::to_string(c.preset));
  }
}

TEST(SetBlink, SwitchesBit7BetweenBlinkAndBrightBackgrounds) {
  pc::Machine m(pc::Clock::virtual_time);
  EXPECT_TRUE(m.snapshot().blink_enabled);
  // An index written and its value not: the switch still finds the mode control register.
  pc::outb(0x3C0, 0x33);
  set_blink(0);
  EXPECT_FALSE(m.snapshot().blink_enabled);
  EXPECT_TRUE(m.snapshot().line_graphics);
  EXPECT_TRUE(m.snapshot().display_on);
  EXPECT_EQ(pc::inspect(m).attribute_register(0x13), 8) << "panning untouched";
  EXPECT_FALSE(pc::inspect(m).attribute_flip_flop_is_data());
  set_blink(1);
  EXPECT_TRUE(m.snapshot().blink_enabled);
  EXPECT_TRUE(m.snapshot().line_graphics);
}

TEST(SetColour2, LoadsDacEntry2) {
  pc::Machine m(pc::Clock::virtual_time);
  set_colour2(0, 46, 47);
  EXPECT_EQ(m.snapshot().colours[2], (pc::Rgb6{0, 46, 47}));
  EXPECT_EQ(pc::inspect(m).dac(3), (std::array<std::uint8_t, 3>{0, 42, 42})) << "no other entry";
}

TEST(BiosServices, ClearScreenKeepsPaletteScrollRegistersAndRow25) {
  pc::Machine m(pc::Clock::virtual_time, marked_row_25());
  display_load();
  capture_startup_attr();
  enter_text_mode();
  set_colour2(63, 0, 0);
  wait_retrace_start();
  set_scroll_regs(9, 8);
  clear_screen();
  const pc::Snapshot s = m.snapshot();
  EXPECT_EQ(s.colours[2], (pc::Rgb6{63, 0, 0}));
  EXPECT_EQ(s.row_scan, 8);
  EXPECT_EQ(s.pan, 8);
  EXPECT_EQ(s.cursor_address, 0);
  EXPECT_EQ(video()[0], 0x20);
  EXPECT_EQ(video()[3999], 0x07);
  EXPECT_TRUE(row_25_is_marked());
  reset_text_mode();
  const pc::Snapshot after = m.snapshot();
  EXPECT_EQ(after.colours[2], (pc::Rgb6{0, 42, 0}));
  EXPECT_EQ(after.row_scan, 0);
  EXPECT_EQ(video()[4000], 0x20) << "a mode set blanks all of display memory";
}

TEST(BiosServices, ClearUsesTheStartUpAttributeWithBlinkCleared) {
  pc::VgaPowerOn state;
  state.screen.emplace();
  state.screen->fill(0x20);
  (*state.screen)[(5 * 80 + 7) * 2 + 1] = 0x9E;
  state.cursor_row = 5;
  state.cursor_col = 7;
  pc::Machine m(pc::Clock::virtual_time, state);
  display_load();
  capture_startup_attr();
  enter_text_mode();
  EXPECT_EQ(clear_attr, 0x1E);
  clear_screen();
  EXPECT_EQ(video()[24 * 160 + 159], 0x1E);
}

TEST(BiosServices, CursorShapes) {
  pc::Machine m(pc::Clock::virtual_time);
  frontend::TraceRecorder trace;
  m.attach_trace(&trace);
  hide_cursor();
  show_cursor();
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"0 cursor 7 0", "0 cursor 6 7"}));
}

}  // namespace

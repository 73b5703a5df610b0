// The web front end's clock, DOS screen and picture, without a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/timing.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "web/dos_output.h"
#include "web/frame_clock.h"
#include "web/screen.h"

namespace {

TEST(FrameClock, FramesAreDueAtTheVgaRate) {
  web::FrameClock clock(0, 1000.0);
  const double period = 1000.0 / pc::FRAME_HZ;
  EXPECT_NEAR(period, 14.268, 0.001);
  EXPECT_DOUBLE_EQ(clock.due_ms(0), 1000.0);
  EXPECT_NEAR(clock.due_ms(pc::frame_start(70086)), 1000.0 + 70086 * period, 1e-6);
  EXPECT_NEAR(clock.wait_ms(pc::frame_start(1), 1000.0), period, 1e-9);
  // A little late: no wait, and the clock keeps its time so the next frames catch up.
  EXPECT_EQ(clock.wait_ms(pc::frame_start(2), 1000.0 + 2 * period + 100.0), 0.0);
  EXPECT_NEAR(clock.due_ms(pc::frame_start(3)), 1000.0 + 3 * period, 1e-9);
}

TEST(FrameClock, LongLagResyncsInsteadOfBursting) {
  web::FrameClock clock(pc::frame_start(100), 0.0);
  const double period = 1000.0 / pc::FRAME_HZ;
  // A background tab wakes 60 s later: frame 101 is shown now, frame 102 one period on.
  EXPECT_EQ(clock.wait_ms(pc::frame_start(101), 60000.0), 0.0);
  EXPECT_NEAR(clock.wait_ms(pc::frame_start(102), 60000.0), period, 1e-6);
}

pc::Snapshot blank_screen() {
  pc::Snapshot s;
  for (int i = 0; i < pc::SNAPSHOT_BYTES; i += 2) {
    s.cells[std::size_t(i)] = 0x20;
    s.cells[std::size_t(i + 1)] = 0x07;
  }
  s.colours[7] = {42, 42, 42};
  return s;
}

std::string row_text(const pc::Snapshot& s, int row) {
  std::string text;
  for (int c = 0; c < pc::TEXT_COLUMNS; ++c) text += char(s.cells[std::size_t(row * 160 + 2 * c)]);
  return text;
}

TEST(DosOutput, SignOffAtTheCursor) {
  pc::Snapshot screen = blank_screen();
  screen.cells[1] = 0x1F;  // the attribute stays the cell's own
  const pc::Snapshot after = web::with_dos_output(screen, "quillmoor 1997\n\n");
  EXPECT_EQ(row_text(after, 0).substr(0, 15), "quillmoor 1997 ");
  EXPECT_EQ(after.cells[1], 0x1F);
  EXPECT_EQ(after.cursor_address, 2 * pc::TEXT_COLUMNS);
}

TEST(DosOutput, WrapsAndScrollsAtTheBottom) {
  pc::Snapshot screen = blank_screen();
  screen.cells[0] = 'T';
  screen.cursor_address = 24 * pc::TEXT_COLUMNS + 78;
  const pc::Snapshot after = web::with_dos_output(screen, "abc\r\nz");
  EXPECT_EQ(row_text(after, 22).substr(78), "ab");
  EXPECT_EQ(row_text(after, 23).substr(0, 2), "c ");
  EXPECT_EQ(row_text(after, 24).substr(0, 2), "z ");
  EXPECT_EQ(after.cells[24 * 160 + 3], 0x07);
  EXPECT_EQ(after.cursor_address, 24 * pc::TEXT_COLUMNS + 1);
}

// The picture of `s` drawn whole, as RGBA bytes.
std::vector<std::uint8_t> whole_rgba(const pc::Snapshot& s) {
  const render::Picture p = render::Rasterizer(render::console_font()).draw(s);
  std::vector<std::uint8_t> out;
  for (const std::uint32_t xrgb : p.pixels) {
    out.insert(out.end(),
               {std::uint8_t(xrgb >> 16), std::uint8_t(xrgb >> 8), std::uint8_t(xrgb), 255});
  }
  return out;
}

std::vector<std::uint8_t> shown_rgba(const web::Screen& screen) {
  return {screen.rgba(), screen.rgba() + 720 * 400 * 4};
}

void put(pc::Snapshot& s, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  s.cells[std::size_t(row * 160 + 2 * col)] = ch;
  s.cells[std::size_t(row * 160 + 2 * col + 1)] = attr;
}

TEST(Screen, HandsOverTheRowsOfTheDamagedCellsAndKeepsThePictureWhole) {
  web::Screen screen(render::console_font());
  pc::Snapshot s = blank_screen();
  s.cursor_enabled = false;
  struct Step {
    const char* what;
    void (*change)(pc::Snapshot&);
    int first, end;  // the rows handed over; equal: none
  };
  const Step steps[] = {
      {"the first frame, whole", [](pc::Snapshot&) {}, 0, 400},
      {"the same frame again", [](pc::Snapshot&) {}, 0, 0},
      {"the next frame, nothing blinking and no cursor", [](pc::Snapshot& f) { f.frame = 1; }, 0,
       0},
      {"a blinking cell, in its hidden phase",
       [](pc::Snapshot& f) {
         f.frame = 24;
         put(f, 3, 4, 'X', 0x87);
       },
       48, 64},
      {"its blink edge", [](pc::Snapshot& f) { f.frame = 32; }, 48, 64},
      {"two rows of cells",
       [](pc::Snapshot& f) {
         put(f, 5, 10, 'A', 0x07);
         put(f, 7, 10, 'B', 0x07);
       },
       80, 128},
      {"a cell of colour 1", [](pc::Snapshot& f) { put(f, 12, 0, ' ', 0x17); }, 192, 208},
      // A change of the DAC reaches the cells that use it, nothing else.
      {"colour 1 changed",
       [](pc::Snapshot& f) {
         f.colours[1] = {0, 0, 63};
       },
       192, 208},
      {"the cursor on",
       [](pc::Snapshot& f) {
         f.cursor_enabled = true;
         f.cursor_address = 24 * 80 + 79;
       },
       384, 400},
      {"half a row scrolled: everything", [](pc::Snapshot& f) { f.row_scan = 8; }, 0, 400},
  };
  for (const Step& step : steps) {
    step.change(s);
    const web::RowSpan rows = screen.show(s);
    EXPECT_EQ(rows.empty() ? 0 : rows.first, step.first) << step.what;
    EXPECT_EQ(rows.empty() ? 0 : rows.end, step.end) << step.what;
    EXPECT_EQ(shown_rgba(screen), whole_rgba(s)) << step.what;
  }
  // R, G, B, A bytes: the top-left pixel of the cell in colour 1.
  const std::uint8_t* p = screen.rgba() + (12 * 16 * 720) * 4;
  EXPECT_EQ((std::vector<std::uint8_t>{p, p + 4}), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  // Forgotten, it hands over the whole picture again.
  screen.reset();
  const web::RowSpan all = screen.show(s);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.end, 400);
}

TEST(Screen, TimelessWithoutCursorOrBlinkingCells) {
  struct Case {
    const char* what;
    void (*change)(pc::Snapshot&);
    bool timeless;
  };
  const Case cases[] = {
      {"blank, no cursor", [](pc::Snapshot&) {}, true},
      {"the cursor on", [](pc::Snapshot& s) { s.cursor_enabled = true; }, false},
      {"a blinking cell", [](pc::Snapshot& s) { put(s, 9, 9, 'x', 0x87); }, false},
      {"bit 7 as a bright background",
       [](pc::Snapshot& s) {
         put(s, 9, 9, 'x', 0x87);
         s.blink_enabled = false;
       },
       true},
  };
  for (const Case& c : cases) {
    web::Screen screen(render::console_font());
    pc::Snapshot s = blank_screen();
    s.cursor_enabled = false;
    c.change(s);
    EXPECT_FALSE(screen.timeless()) << "nothing shown yet";
    screen.show(s);
    EXPECT_EQ(screen.timeless(), c.timeless) << c.what;
  }
}

}  // namespace

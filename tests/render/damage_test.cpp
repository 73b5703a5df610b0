#include "render/damage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/virtual_run.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "support/snapshot.h"
#include "support/vga_ports.h"

namespace {

using pc::Snapshot;
using render::Damage;
using support::blank;
using Cells = std::set<std::pair<int, int>>;

const render::Rasterizer rasterizer(render::console_font());

void put(Snapshot& s, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  s.cells[std::size_t(row * 80 + col) * 2] = ch;
  s.cells[std::size_t(row * 80 + col) * 2 + 1] = attr;
}

Cells cells_of(const Damage& d) {
  Cells out;
  for (int row = 0; row < render::DAMAGE_ROWS; ++row) {
    for (int col = 0; col < render::DAMAGE_COLUMNS; ++col) {
      if (d.cell(row, col)) out.insert({row, col});
    }
  }
  return out;
}

// A screen with a bar in colour 2 (background) and a word in colour 2 (foreground).
Snapshot with_colour_2() {
  Snapshot s = blank();
  for (int col = 20; col < 23; ++col) put(s, 10, col, 'x', 0x20);
  put(s, 11, 0, 'y', 0x02);
  return s;
}

struct Case {
  std::string name;
  Snapshot shown, next;
  bool whole;
  Cells cells;  // when not whole
};

std::vector<Case> cases() {
  std::vector<Case> t;
  auto add = [&](std::string name, Snapshot shown, auto change, bool whole, Cells cells) {
    Snapshot next = shown;
    change(next);
    t.push_back({std::move(name), shown, next, whole, std::move(cells)});
  };
  auto dac2 = [](Snapshot& s) { s.colours[2] = {1, 2, 3}; };
  Snapshot cursor = blank();
  cursor.cursor_enabled = true;
  cursor.cursor_address = 5 * 80 + 7;
  cursor.frame = 7;
  Snapshot blinking = blank();
  put(blinking, 2, 3, 'B', 0x87);
  blinking.frame = 15;
  Snapshot panned = blank();
  panned.pan = 2;  // 3 dots left: column 80 shows the next row's first cell
  Snapshot scrolled = blank();
  scrolled.row_scan = 8;

  add("nothing changed, later frame", blank(), [](Snapshot& s) { s.frame = 40; }, false, {});
  add("one cell changed", blank(), [](Snapshot& s) { put(s, 3, 5, 'A', 0x07); }, false, {{3, 5}});
  add("attribute only changed", blank(), [](Snapshot& s) { put(s, 0, 79, 0x20, 0x17); }, false,
      {{0, 79}});
  add("DAC entry 2 changed, colour-2 cells on screen", with_colour_2(), dac2, false,
      {{10, 20}, {10, 21}, {10, 22}, {11, 0}});
  add("DAC entry 2 changed, no colour-2 cell on screen", blank(), dac2, false, {});
  add("cursor blink edge", cursor, [](Snapshot& s) { s.frame = 8; }, false, {{5, 7}});
  add("cursor within its phase", cursor, [](Snapshot& s) { s.frame = 6; }, false, {});
  add("hidden cursor's blink edge", blank(), [](Snapshot& s) { s.frame = 8; }, false, {});
  add("cursor moved", cursor, [](Snapshot& s) { s.cursor_address = 6 * 80; }, false,
      {{5, 7}, {6, 0}});
  add("cursor shape changed", cursor, [](Snapshot& s) { s.cursor_start = 0; }, false, {{5, 7}});
  add("cursor's end line changed", cursor, [](Snapshot& s) { s.cursor_end = 15; }, false, {{5, 7}});
  add("cursor switched off", cursor, [](Snapshot& s) { s.cursor_enabled = false; }, false,
      {{5, 7}});
  add("blink edge", blinking, [](Snapshot& s) { s.frame = 16; }, false, {{2, 3}});
  add("blink edge with blinking off", blinking,
      [](Snapshot& s) {
        s.blink_enabled = false;
        s.frame = 16;
      },
      true, {});
  add("row scan changed", blank(), [](Snapshot& s) { s.row_scan = 1; }, true, {});
  add("line graphics bit changed", blank(), [](Snapshot& s) { s.line_graphics = false; }, true, {});
  add("panning changed", blank(), [](Snapshot& s) { s.pan = 0; }, true, {});
  add("start address changed", blank(), [](Snapshot& s) { s.start_address = 80; }, true, {});
  add("offset changed", blank(), [](Snapshot& s) { s.offset = 41; }, true, {});
  add("character height changed", blank(), [](Snapshot& s) { s.max_scan_line = 7; }, true, {});
  add("8-dot characters", blank(), [](Snapshot& s) { s.dots_per_character = 8; }, true, {});
  add("dot clock changed", blank(), [](Snapshot& s) { s.dot_clock_hz = 25'175'000; }, true, {});
  add("font plane changed", blank(), [](Snapshot& s) { s.font_generation = 2; }, true, {});
  add("character map changed", blank(), [](Snapshot& s) { s.font_a = 0x4000; }, true, {});
  add("display off", blank(), [](Snapshot& s) { s.display_on = false; }, true, {});
  Snapshot dark = blank();
  dark.display_on = false;
  add("display stays off, border unchanged", dark, [](Snapshot& s) { put(s, 1, 1, 'Z', 0x07); },
      false, {});
  add("display off, border changed", dark, [](Snapshot& s) { s.overscan = {1, 1, 1}; }, true, {});
  add("panned, a row's first cell changed", panned, [](Snapshot& s) { put(s, 4, 0, 'P', 0x07); },
      false, {{4, 0}, {3, 80}});
  add("row 25 out of sight", blank(), [](Snapshot& s) { put(s, 25, 0, 'Q', 0x07); }, false, {});
  add("row 25 scrolled into sight", scrolled, [](Snapshot& s) { put(s, 25, 0, 'Q', 0x07); }, false,
      {{25, 0}});
  Snapshot edge = scrolled;  // display row 25 in sight, and panned: the cell after it too
  edge.pan = 0;
  for (std::size_t i = 1; i < edge.cells.size(); i += 2) edge.cells[i] = 0x01;
  put(edge, 26, 0, 0x20, 0x07);  // that cell, the next in display memory, in colour 7
  add("cell after display row 25 in sight, its colour changed", edge,
      [](Snapshot& s) {
        s.colours[7] = {9, 9, 9};
      },
      false, {{25, 80}});
  return t;
}

TEST(Damage, EachChangeRedrawsExactlyItsCells) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Damage d = render::damage_between(c.shown, c.next);
    EXPECT_EQ(d.whole(), c.whole);
    if (!c.whole) {
      EXPECT_EQ(cells_of(d), c.cells);
    }
    EXPECT_EQ(render::same_picture(c.shown, c.next), !c.whole && c.cells.empty());

    // Drawing only the damage over the shown picture gives the next picture.
    render::Picture incremental = rasterizer.draw(c.shown);
    rasterizer.draw(c.next, incremental, d);
    EXPECT_TRUE(incremental == rasterizer.draw(c.next));
  }
}

TEST(Damage, AreasAreRunsOfCellsAlongARowInPicturePixels) {
  const Snapshot s = with_colour_2();
  Snapshot next = s;
  next.colours[2] = {1, 2, 3};
  EXPECT_EQ(render::damage_between(s, next).areas(next),
            (std::vector<render::Rect>{{180, 160, 27, 16}, {0, 176, 9, 16}}));

  Snapshot panned = blank();
  panned.pan = 2;
  panned.row_scan = 4;
  Damage d;
  d.mark(0, 0);   // 3 dots shifted out on the left, 4 scan lines above the top
  d.mark(3, 79);  // and the cell panning brings in, next to it
  d.mark(3, 80);
  EXPECT_EQ(d.areas(panned), (std::vector<render::Rect>{{0, 0, 6, 12}, {708, 44, 12, 16}}));
  EXPECT_EQ(Damage::everything().areas(panned), (std::vector<render::Rect>{{0, 0, 720, 400}}));
  EXPECT_TRUE(Damage::nothing().areas(panned).empty());
}

// The real program through menu moves, the pulsing bar, a page opened and scrolled with a held
// key and closed again: every frame drawn from the damage alone matches the frame drawn whole.
TEST(Damage, IncrementalDrawingMatchesFullDrawingThroughASession) {
  frontend::SessionOptions options;
  std::string bad;
  ASSERT_TRUE(frontend::parse_key_script(
      "wait 40, tap right, wait 20, tap right, wait 20, tap enter, wait 60, press down, wait 150, "
      "release down, wait 20, press pgdn, wait 40, release pgdn, wait 30, tap esc, wait 40",
      options.keys, bad))
      << bad;
  options.max_frames = 600;
  options.program_stdout = nullptr;
  render::Picture incremental(render::VGA_WIDTH, render::VGA_HEIGHT);
  std::optional<Snapshot> shown;
  int partial = 0, frames = 0;
  std::uint64_t first_mismatch = 0;
  bool mismatch = false;
  options.every_frame = [&](const Snapshot& s) {
    const Damage d = shown ? render::damage_between(*shown, s) : Damage::everything();
    if (!d.whole() && !d.empty()) ++partial;
    rasterizer.draw(s, incremental, d);
    if (!mismatch && !(incremental == rasterizer.draw(s))) {
      mismatch = true;
      first_mismatch = s.frame;
    }
    shown = s;
    ++frames;
  };
  frontend::run_session(options);
  EXPECT_FALSE(mismatch) << "first at frame " << first_mismatch;
  EXPECT_GT(frames, 500);
  EXPECT_GT(partial, 0);  // the pulse and the menu moves draw only some cells
}

// The VGA driven through its ports, frame after frame: fonts loaded, maps, heights, clocks, start
// address, offset and panning changed. An unchanged font costs nothing; every frame drawn from
// the damage alone matches the frame drawn whole.
TEST(Damage, IncrementalDrawingMatchesFullDrawingThroughTheVgasRegisters) {
  pc::Machine m(pc::Clock::virtual_time);
  std::uint8_t* memory = pc::real_address(0xB800, 0);
  for (int i = 0; i < 16384; ++i) {
    memory[2 * i] = std::uint8_t('A' + i % 26);
    memory[2 * i + 1] = std::uint8_t(i % 128);
  }
  std::uint8_t glyphs[3 * 32];
  for (int i = 0; i < 3 * 32; ++i) glyphs[i] = std::uint8_t(i * 37);
  const std::function<void()> steps[] = {
      [] {},
      [&] { memory[2 * 81] = 'z'; },
      [&] { support::load_font(0, 'C', 2, 16, glyphs); },
      [&] { support::load_font(1, 'A', 3, 32, glyphs); },
      [] { support::write_sequencer(0x03, 0x04); },
      [] { support::write_crtc(0x09, 0x0D); },
      [] { support::write_crtc(0x09, 0x07); },
      [] { support::write_crtc(0x08, 5); },
      [] { support::write_crtc(0x13, 60); },
      [] { support::write_crtc(0x0D, 33); },
      [] { support::write_attribute(0x13, 2); },
      [&] { memory[2 * (33 + 80)] = '!'; },
      [] { support::set_8_dot_clock(); },
      [] { support::write_attribute(0x13, 5); },
      [&] { support::load_font(0, 'Z', 1, 8, glyphs); },
      [] { support::write_crtc(0x09, 0x1F); },
  };
  render::Picture incremental(render::VGA_WIDTH, render::VGA_HEIGHT);
  std::optional<Snapshot> shown;
  int step = 0;
  for (const auto& change : steps) {
    change();
    const Snapshot s = m.snapshot();
    const Damage d = shown ? render::damage_between(*shown, s) : Damage::everything();
    if (step == 1) {  // one cell written: the same font plane, one cell to draw
      EXPECT_EQ(s.font, shown->font);
      EXPECT_FALSE(d.whole());
      EXPECT_EQ(cells_of(d), (Cells{{1, 1}}));
    }
    rasterizer.draw(s, incremental, d);
    EXPECT_TRUE(incremental == rasterizer.draw(s)) << "step " << step;
    shown = s;
    ++step;
  }
}

}  // namespace

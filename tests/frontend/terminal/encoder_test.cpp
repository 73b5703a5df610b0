#include "terminal/encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "terminal/glyphs.h"
#include "terminal/layout.h"
#include "terminal/term_frame.h"
#include "vt_model.h"

namespace terminal {
namespace {

using test::VtModel;

// A busy frame: every code, many colours, some blinking cells.
TermFrame busy_frame(unsigned seed) {
  std::mt19937 rng(seed);
  TermFrame f;
  for (int i = 0; i < CELLS; ++i) {
    TermCell& c = f.cells[std::size_t(i)];
    c.ch = glyph_code_point(std::uint8_t(i + seed));
    c.fg = {std::uint8_t(rng() % 4 * 85), std::uint8_t(rng() % 4 * 85), 0};
    c.bg = {0, std::uint8_t(rng() % 2 * 170), std::uint8_t(rng() % 3 * 85)};
    c.blink = rng() % 7 == 0;
    if (c.blank()) {
      c.fg = c.bg;
      c.blink = false;
    }
  }
  return f;
}

// The frame with its rows moved up by `shift` (new rows at the bottom from `fresh`).
TermFrame moved_up(const TermFrame& f, int shift, const TermFrame& fresh) {
  TermFrame out;
  out.palette = f.palette;
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      const int from = r + shift;
      out.cells[std::size_t(r * COLUMNS + c)] = from >= 0 && from < ROWS
                                                    ? f.cells[std::size_t(from * COLUMNS + c)]
                                                    : fresh.cells[std::size_t(r * COLUMNS + c)];
    }
  return out;
}

void expect_shows(const VtModel& vt, const TermFrame& f, Placement p, const char* what) {
  std::string where;
  EXPECT_TRUE(vt.shows(f, p, &where)) << what << ": " << where;
  EXPECT_TRUE(vt.faults.empty()) << what << ": " << vt.faults.front();
  EXPECT_FALSE(vt.synchronized()) << what << ": update left open";
}

TEST(FrameEncoder, FullDrawShowsTheFrameWherePlaced) {
  for (const Placement p : {Placement{0, 0, 80}, Placement{2, 10, 100}, Placement{0, 0, 81}}) {
    for (const ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed}) {
      VtModel vt(p.terminal_columns, p.top + ROWS + 2, depth);
      FrameEncoder enc(depth, p);
      std::string bytes;
      const TermFrame f = busy_frame(1);
      ASSERT_GT(enc.encode(f, bytes), 0u);
      EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u) << "one synchronized update";
      EXPECT_EQ(bytes.find("\x1b[?2026h", 1), std::string::npos);
      vt.feed(bytes);
      expect_shows(vt, f, p, "full draw");
      EXPECT_EQ(depth == ColourDepth::indexed, bytes.find("38;2;") == std::string::npos);
      // Nothing changed: nothing to send.
      bytes.clear();
      EXPECT_EQ(enc.encode(f, bytes), 0u);
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// A long run of changes of every kind, each checked against what the terminal shows; whole-row
// moves must go out as scrolls and cost far less than drawing the rows again.
TEST(FrameEncoder, UpdatesKeepTheTerminalInStep) {
  const Placement p{3, 5, 90};
  VtModel vt(90, 31);
  FrameEncoder enc(ColourDepth::direct, p);
  std::mt19937 rng(7);
  TermFrame f = busy_frame(0);
  std::string bytes;
  enc.encode(f, bytes);
  vt.feed(bytes);
  std::size_t scroll_bytes = 0;
  for (int step = 0; step < 60; ++step) {
    const int kind = step % 4;
    if (kind == 0) {  // a few scattered cells
      for (int k = 0; k < 5; ++k) f.cells[rng() % CELLS].bg = {std::uint8_t(rng()), 0, 0};
    } else if (kind == 1) {  // the picture moves up one or more rows
      f = moved_up(f, 1 + int(rng() % 3), busy_frame(unsigned(step)));
    } else if (kind == 2) {  // ... or down
      f = moved_up(f, -1, busy_frame(unsigned(step + 100)));
    } else {  // one label's colours change
      for (int c = 12; c < 23; ++c) f.cells[std::size_t(c)].bg = {std::uint8_t(step * 4), 0, 0};
    }
    for (TermCell& c : f.cells)
      if (c.blank()) c.fg = c.bg, c.blink = false;
    bytes.clear();
    enc.encode(f, bytes);
    const int scrolls_before = vt.scrolls();
    vt.feed(bytes);
    expect_shows(vt, f, p, ("step " + std::to_string(step)).c_str());
    if (kind == 1 || kind == 2) {
      EXPECT_EQ(vt.scrolls(), scrolls_before + 1) << "step " << step;
      scroll_bytes += bytes.size();
    }
  }
  std::string full;
  FrameEncoder fresh(ColourDepth::direct, p);
  fresh.encode(f, full);
  EXPECT_LT(scroll_bytes / 30, full.size() / 4) << "a scroll redraws only the rows it brings in";
}

// The selection bar's colour is palette entry 2: changing it repaints the cells drawn in colour 2
// and nothing else.
TEST(FrameEncoder, ColourTwoChangeRepaintsOnlyColourTwoCells) {
  pc::Snapshot s;
  for (std::size_t i = 0; i < 16; ++i) s.colours[i] = {std::uint8_t(i * 4), 10, 20};
  std::set<int> colour_two;
  for (int i = 0; i < pc::SNAPSHOT_ROWS * COLUMNS; ++i) {
    std::uint8_t attr = 0x07;
    if (i >= 12 && i < 23) attr = 0x20;    // the bar: black on colour 2
    if (i >= 100 && i < 105) attr = 0x12;  // colour 2 letters on blue
    if (i == 300) attr = 0x21;             // a blank on colour 2: its background shows
    if (i == 301) attr = 0x02;             // a blank in colour 2: shows nothing of it
    s.cells[std::size_t(2 * i)] =
        i == 300 || i == 301 ? std::uint8_t(' ') : std::uint8_t('a' + i % 26);
    s.cells[std::size_t(2 * i + 1)] = attr;
    if (i < CELLS && i != 301 && ((attr & 0x0F) == 2 || (attr >> 4) == 2)) colour_two.insert(i);
  }
  VtModel vt(80, 25);
  FrameEncoder enc(ColourDepth::direct);
  std::string bytes;
  enc.encode(compose(s), bytes);
  vt.feed(bytes);
  for (int level = 10; level < 60; level += 7) {
    s.colours[2] = {std::uint8_t(level), 0, 0};
    vt.written.clear();
    bytes.clear();
    enc.encode(compose(s), bytes);
    vt.feed(bytes);
    expect_shows(vt, compose(s), {}, "pulse");
    EXPECT_EQ(std::set<int>(vt.written.begin(), vt.written.end()), colour_two) << level;
  }
}

// Content bytes never reach the terminal as control characters: every code draws a printable
// character and the stream holds no C0, DEL or C1 byte other than our own ESC sequences.
TEST(FrameEncoder, EveryCodeIsDrawnNoneControls) {
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = glyph_code_point(std::uint8_t(code));
    EXPECT_TRUE(printable_code_point(cp)) << code;
  }
  EXPECT_EQ(glyph_code_point(0x00), U' ');
  EXPECT_EQ(glyph_code_point(0x20), U' ');
  EXPECT_EQ(glyph_code_point(0xFF), U' ');
  // The control range as the VGA font draws it, and the block and line characters.
  EXPECT_EQ(glyph_code_point(0x01), U'\u263A');
  EXPECT_EQ(glyph_code_point(0x10), U'\u25BA');
  EXPECT_EQ(glyph_code_point(0x1B), U'\u2190');
  EXPECT_EQ(glyph_code_point(0x7F), U'\u2302');
  EXPECT_EQ(glyph_code_point(0xB0), U'\u2591');
  EXPECT_EQ(glyph_code_point(0xC4), U'\u2500');
  EXPECT_EQ(glyph_code_point(0xDB), U'\u2588');
  EXPECT_EQ(glyph_code_point(0xDF), U'\u2580');
  EXPECT_EQ(glyph_code_point(0x9B), U'\u00A2');
  for (const ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed}) {
    pc::Snapshot s;
    for (int i = 0; i < pc::SNAPSHOT_ROWS * COLUMNS; ++i) {
      s.cells[std::size_t(2 * i)] = std::uint8_t(i);
      s.cells[std::size_t(2 * i + 1)] = std::uint8_t(i * 7);
    }
    FrameEncoder enc(depth);
    std::string bytes;
    enc.encode(compose(s), bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      ASSERT_FALSE((b < 0x20 && b != 0x1B) || b == 0x7F) << "byte " << int(b) << " at " << i;
      if (b == 0x1B) {
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences";
      }
    }
    VtModel vt(80, 25, depth);
    vt.feed(bytes);
    expect_shows(vt, compose(s), {}, "all codes");
  }
}

TEST(FrameEncoder, CursorShownWhereTheFrameHasIt) {
  VtModel vt(80, 25);
  FrameEncoder enc(ColourDepth::direct);
  TermFrame f;
  f.cursor = 3 * COLUMNS + 40;
  std::string bytes;
  enc.encode(f, bytes);
  vt.feed(bytes);
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.cursor_row(), 3);
  EXPECT_EQ(vt.cursor_col(), 40);
  f.cells[0].ch = U'x';
  f.cells[0].fg = {255, 255, 255};
  bytes.clear();
  enc.encode(f, bytes);
  vt.feed(bytes);
  EXPECT_EQ(vt.cursor_row(), 3) << "put back after drawing";
  EXPECT_EQ(vt.cursor_col(), 40);
  f.cursor = -1;
  bytes.clear();
  enc.encode(f, bytes);
  vt.feed(bytes);
  EXPECT_FALSE(vt.cursor_visible());
  expect_shows(vt, f, {}, "cursor");
}

TEST(FrameEncoder, NearbyChangesOnARowAreCheap) {
  VtModel vt(80, 25);
  FrameEncoder enc(ColourDepth::direct);
  TermFrame f;
  std::string bytes;
  enc.encode(f, bytes);
  vt.feed(bytes);
  f.cells[10].ch = U'a';
  f.cells[12].ch = U'b';
  f.cells[70].ch = U'c';
  for (int i : {10, 12, 70}) f.cells[std::size_t(i)].fg = {170, 170, 170};
  bytes.clear();
  enc.encode(f, bytes);
  vt.feed(bytes);
  expect_shows(vt, f, {}, "nearby");
  // Begin and end update 16, one position 8, one colour 17, "a b" reprinting the gap 3, one
  // forward move 6, "c" 1.
  EXPECT_LE(bytes.size(), 51u) << ::testing::PrintToString(bytes);
}

TEST(IndexedColour, NearestPaletteEntry) {
  struct Row {
    Rgb c;
    int want;
  };
  const Row rows[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{170, 0, 0}, 124},
      {{128, 128, 128}, 244}, {{8, 8, 8}, 232},       {{85, 255, 85}, 83},
  };
  for (const Row& r : rows) EXPECT_EQ(int(nearest_indexed(r.c)), r.want) << int(r.c.r);
  for (int i = 16; i < 256; ++i)
    EXPECT_EQ(int(nearest_indexed(indexed_value(std::uint8_t(i)))), i) << "entries are fixed";
}

TEST(Compose, ColoursBlinkRowScanAndCursor) {
  pc::Snapshot s;
  s.colours[1] = {0, 0, 42};
  s.colours[8] = {21, 21, 21};
  s.colours[15] = {63, 63, 63};
  s.cells[0] = 'A';
  s.cells[1] = 0x8F;  // bright white on colour 0, bit 7 set
  s.cells[2 * COLUMNS] = 'B';
  s.cells[2 * COLUMNS + 1] = 0x1F;
  s.cells[2 * 25 * COLUMNS] = 'Z';  // display row 25
  s.cells[2 * 25 * COLUMNS + 1] = 0x0F;
  s.cursor_start = 7;
  s.cursor_end = 0;

  TermFrame f = compose(s);
  EXPECT_EQ(f.cells[0].ch, U'A');
  EXPECT_EQ(f.cells[0].fg, (Rgb{255, 255, 255}));
  EXPECT_EQ(f.cells[0].bg, (Rgb{0, 0, 0}));
  EXPECT_TRUE(f.cells[0].blink);
  EXPECT_EQ(f.cells[COLUMNS].bg, (Rgb{0, 0, 170}));
  EXPECT_EQ(f.cursor, -1) << "start line below end line: no cursor";

  s.blink_enabled = false;  // bit 7 is the bright background now
  f = compose(s);
  EXPECT_FALSE(f.cells[0].blink);
  EXPECT_EQ(f.cells[0].bg, (Rgb{85, 85, 85}));

  s.row_scan = 8;  // half a row: kept in place
  EXPECT_EQ(compose(s).cells[0].ch, U'A');
  s.row_scan = 12;  // nearer the next row: display rows 1-25
  f = compose(s);
  EXPECT_EQ(f.cells[0].ch, U'B');
  EXPECT_EQ(f.cells[24 * COLUMNS].ch, U'Z');

  s.row_scan = 0;
  s.cursor_start = 6;
  s.cursor_end = 7;
  s.cursor_address = 81;
  EXPECT_EQ(compose(s).cursor, 81);

  s.display_on = false;  // only the overscan colour shows
  s.overscan = {63, 0, 0};
  f = compose(s);
  for (const TermCell& c : f.cells) ASSERT_EQ(c, (TermCell{U' ', {255, 0, 0}, {255, 0, 0}, false}));
}

TEST(Layout, CentredPictureAndNotice) {
  EXPECT_EQ(centred({100, 30}), (Placement{2, 10, 100}));
  EXPECT_EQ(centred({80, 25}), (Placement{0, 0, 80}));
  EXPECT_FALSE(picture_fits({79, 40}));
  EXPECT_FALSE(picture_fits({200, 24}));
  EXPECT_TRUE(picture_fits({80, 25}));

  VtModel vt(70, 20);
  vt.feed(size_notice({70, 20}));
  EXPECT_TRUE(vt.faults.empty());
  std::string line;
  int row_with_text = -1;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 70; ++c)
      if (vt.at(c, r).ch != U' ') row_with_text = r;
  ASSERT_GE(row_with_text, 0);
  for (int c = 0; c < 70; ++c) line += char(vt.at(c, row_with_text).ch);
  EXPECT_EQ(row_with_text, 9);
  const auto first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
  EXPECT_NE(line.find("80x25"), std::string::npos) << line;
  EXPECT_LE(int(first) - int(69 - last), 1) << "centred: " << line;

  VtModel narrow(20, 3);
  narrow.feed(size_notice({20, 3}));
  EXPECT_TRUE(narrow.faults.empty()) << "cut to the width, no wrap";
}

}  // namespace
}  // namespace terminal

namespace terminal {
namespace {

// A frame in the colours of its own palette (the standard 16, a little off so that nothing is
// found by accident), with colour 2 on the cells the selection bar has.
TermFrame palette_frame(unsigned seed) {
  std::mt19937 rng(seed);
  TermFrame f;
  for (std::uint8_t i = 0; i < PALETTE_SIZE; ++i) {
    const Rgb v = standard_value(i);
    f.palette[i] = {std::uint8_t(v.r ^ 4), std::uint8_t(v.g ^ 8), v.b};
  }
  for (int i = 0; i < CELLS; ++i) {
    TermCell& c = f.cells[std::size_t(i)];
    c.ch = glyph_code_point(std::uint8_t(i + seed));
    c.fg = f.palette[rng() % 16];
    c.bg = f.palette[rng() % 8];
    c.blink = rng() % 9 == 0;
    if (i >= 12 && i < 23) c.bg = f.palette[2];
    if (c.blank()) c.fg = c.bg, c.blink = false;
  }
  return f;
}

// Every way of writing colours, moving rows and characters keeps the terminal showing the
// frame through a run of changes, using only what that terminal takes.
TEST(FrameEncoder, EveryTerminalKindStaysInStep) {
  struct Kind {
    const char* name;
    TerminalOutput output;
  };
  const Kind kinds[] = {
      {"16 colours", {ColourDepth::sixteen, false, true, ScrollMethod::lines, true}},
      {"8 colours, index", {ColourDepth::eight, false, false, ScrollMethod::index, true}},
      {"Linux console", {ColourDepth::eight, true, false, ScrollMethod::index, true}},
      {"no scrolling, ASCII", {ColourDepth::indexed, false, true, ScrollMethod::none, false}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const TerminalOutput& o = kind.output;
    const Placement p{1, 3, 86};
    VtModel vt(86, 28, o);
    FrameEncoder enc(o, p);
    std::mt19937 rng(3);
    TermFrame f = palette_frame(0);
    std::string all;
    for (int step = 0; step < 40; ++step) {
      if (step % 3 == 1) {
        f = moved_up(f, step % 2 ? 2 : -1, palette_frame(unsigned(step)));
      } else if (step % 3 == 2) {
        for (int k = 0; k < 5; ++k) f.cells[rng() % CELLS].bg = f.palette[rng() % 16];
        f.palette[2] = {0, std::uint8_t(step * 6), std::uint8_t(step * 6 + 4)};
      }
      for (TermCell& c : f.cells)
        if (c.blank()) c.fg = c.bg, c.blink = false;
      std::string bytes;
      enc.encode(f, bytes);
      vt.feed(bytes);
      expect_shows(vt, f, p, ("step " + std::to_string(step)).c_str());
      all += bytes;
    }
    if (o.colours != ColourDepth::indexed) {
      EXPECT_EQ(all.find("38;"), std::string::npos) << "16-colour SGR only";
      EXPECT_EQ(all.find("48;"), std::string::npos) << "16-colour SGR only";
    }
    EXPECT_EQ(all.find("\x1b[?2026") != std::string::npos, o.synchronized_update);
    EXPECT_EQ(all.find("\x1b]P") != std::string::npos, o.console_palette);
    EXPECT_EQ(vt.scrolls() > 0, o.scroll != ScrollMethod::none);
    if (!o.utf8) {
      for (const char c : all) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << "ASCII only";
    }
  }
}

// On the Linux console the bar's pulse is a change of palette entry 2 and nothing else, as on
// the VGA, also where entry 2 passes through black, the colour of entry 0.
TEST(FrameEncoder, ConsolePalettePulseRepaintsNoCell) {
  const TerminalOutput o{ColourDepth::eight, true, false, ScrollMethod::index, true};
  VtModel vt(80, 25, o);
  FrameEncoder enc(o);
  TermFrame f = palette_frame(5);
  f.palette[0] = {0, 0, 0};
  std::string bytes;
  enc.encode(f, bytes);
  vt.feed(bytes);
  EXPECT_EQ(vt.palette_changes(), 16) << "every entry set on the first frame";
  std::vector<std::size_t> fg_two, bg_two;  // the cells drawn in colour 2
  for (std::size_t i = 0; i < f.cells.size(); ++i) {
    if (f.cells[i].fg == f.palette[2]) fg_two.push_back(i);
    if (f.cells[i].bg == f.palette[2]) bg_two.push_back(i);
  }
  ASSERT_GE(bg_two.size(), 11u);
  for (const int level : {10, 1, 0, 1, 42, 63, 0}) {
    SCOPED_TRACE(level);
    const auto v = std::uint8_t(level * 4);
    // At level 0 the bar is black, as entry 0 is: its cells must keep naming entry 2.
    f.palette[2] = {0, v, std::uint8_t(level ? v + 4 : 0)};
    for (const std::size_t i : fg_two) f.cells[i].fg = f.palette[2];
    for (const std::size_t i : bg_two) f.cells[i].bg = f.palette[2];
    for (TermCell& c : f.cells)
      if (c.blank()) c.fg = c.bg;
    bytes.clear();
    vt.written.clear();
    enc.encode(f, bytes);
    vt.feed(bytes);
    expect_shows(vt, f, {}, "pulse");
    EXPECT_TRUE(vt.written.empty()) << ::testing::PrintToString(bytes);
    EXPECT_EQ(bytes.rfind("\x1b]P2", 0), 0u) << ::testing::PrintToString(bytes);
    EXPECT_EQ(bytes.size(), 12u) << "ESC ] P 2 rrggbb ST, nothing more";
  }
}

TEST(SixteenColours, NearestStandardColourAndItsSgr) {
  EXPECT_EQ(nearest_standard({0, 0, 170}), 1);
  EXPECT_EQ(nearest_standard({0, 250, 255}), 11) << "the pulse's top: light cyan";
  EXPECT_EQ(nearest_standard({255, 255, 85}, 8), 7) << "yellow among 8: light grey";
  // VGA colour numbers and the terminal's (ANSI) ones: blue and red, cyan and brown swap.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(ansi_colour(i), ansi[i]) << int(i);

  TermFrame f;
  for (TermCell& c : f.cells) c = {U' ', standard_value(1), standard_value(1), false};
  f.cells[0] = {U'x', standard_value(14), standard_value(1), false};  // yellow on blue
  f.cells[1] = {U'y', standard_value(6), standard_value(1), false};   // brown on blue
  struct Row {
    ColourDepth depth;
    const char* yellow_on_blue;
    const char* then_brown;
  };
  for (const Row& r : {Row{ColourDepth::sixteen, "\x1b[93;44mx", "\x1b[33my"},
                       Row{ColourDepth::eight, "\x1b[1;33;44mx", "\x1b[22;33my"}}) {
    FrameEncoder enc(r.depth);
    std::string bytes;
    enc.encode(f, bytes);
    EXPECT_NE(bytes.find(r.yellow_on_blue), std::string::npos) << ::testing::PrintToString(bytes);
    EXPECT_NE(bytes.find(r.then_brown), std::string::npos) << ::testing::PrintToString(bytes);
  }
}

// The bar's pulse in 16 and 8 colours runs through the nearest colours in order, never through a
// third colour that is nearest for a frame at a change (dark green or blue between black and
// cyan).
TEST(SixteenColours, PulseStepsWithoutFlicker) {
  struct Row {
    ColourDepth depth;
    std::vector<int> steps;  // the bar's background, ANSI colour numbers
  };
  const auto widen = [](int v) { return std::uint8_t((v << 2) | (v >> 4)); };
  for (const Row& r :
       {Row{ColourDepth::sixteen, {0, 8, 6, 14, 6, 8, 0}}, Row{ColourDepth::eight, {0, 6, 0}}}) {
    VtModel vt(80, 25, r.depth);
    FrameEncoder enc(r.depth);
    TermFrame f;
    std::vector<int> steps;
    for (int i = 0; i < 128; ++i) {
      // Rising with blue one step behind green, falling with it one step ahead.
      const int level = i < 64 ? i : 127 - i;
      const int blue = std::clamp(i < 64 ? level - 1 : level + 1, 0, 63);
      for (int c = 12; c < 23; ++c)
        f.cells[std::size_t(c)] = {U'x', {}, {0, widen(level), widen(blue)}, false};
      std::string bytes;
      enc.encode(f, bytes);
      vt.feed(bytes);
      expect_shows(vt, f, {}, "pulse");
      const int shown = vt.at(12, 0).bg_number;
      if (steps.empty() || steps.back() != shown) steps.push_back(shown);
    }
    EXPECT_EQ(steps, r.steps) << int(r.depth);
  }
}

TEST(AsciiLookAlike, EveryCodeHasOne) {
  for (int code = 0; code < 256; ++code) {
    const char32_t c = ascii_look_alike(glyph_code_point(std::uint8_t(code)));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
  }
  EXPECT_EQ(ascii_look_alike(U'A'), U'A');
  EXPECT_EQ(ascii_look_alike(glyph_code_point(0x82)), U'e');  // e acute
  EXPECT_EQ(ascii_look_alike(glyph_code_point(0xC4)), U'-');  // box drawing
  EXPECT_EQ(ascii_look_alike(glyph_code_point(0xCD)), U'=');
  EXPECT_EQ(ascii_look_alike(glyph_code_point(0xBA)), U'|');
  EXPECT_EQ(ascii_look_alike(U'\u4E00'), U'?') << "not one of the font's";

  // A full block is a blank in its colour.
  TermFrame f;
  f.cells[0] = {FULL_BLOCK, {170, 0, 0}, {0, 0, 0}, false};
  const TerminalOutput o{ColourDepth::direct, false, true, ScrollMethod::lines, false};
  VtModel vt(80, 25, o);
  FrameEncoder enc(o);
  std::string bytes;
  enc.encode(f, bytes);
  vt.feed(bytes);
  EXPECT_TRUE(vt.faults.empty());
  EXPECT_EQ(vt.at(0, 0).ch, U' ');
  EXPECT_EQ(vt.at(0, 0).bg, (Rgb{170, 0, 0}));
}

}  // namespace
}  // namespace terminal

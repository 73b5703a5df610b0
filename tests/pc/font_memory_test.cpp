// The VGA's font memory (plane 2) and the registers that choose and size the characters, driven
// through the ports and segment A000 as a DOS font loader drives them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "pc/inspect.h"
#include "pc/machine.h"
#include "pc/rom_font.h"
#include "pc/services.h"
#include "support/vga_ports.h"

namespace {

using support::close_font_plane;
using support::open_font_plane;
using Lines = std::vector<std::string>;

// Glyph lines that tell every line and bit apart: line n of glyph g is g + 17 n.
std::array<std::uint8_t, 32> glyph_of(int g) {
  std::array<std::uint8_t, 32> lines;
  for (int n = 0; n < 32; ++n) lines[std::size_t(n)] = std::uint8_t(g + 17 * n);
  return lines;
}

class FontMemory : public ::testing::Test {
 protected:
  void SetUp() override { m.attach_trace(&trace); }
  pc::Machine m{pc::Clock::virtual_time};
  support::TraceLines trace;
};

TEST_F(FontMemory, ModeSetLoadsTheBiosFontIntoMapZero) {
  const pc::FontPlane& plane = pc::inspect(m).font_plane();
  for (int code : {0x00, 0x41, 0xB1, 0xDB, 0xFF}) {
    const std::uint8_t* slot = plane.data() + code * pc::GLYPH_BYTES;
    EXPECT_EQ(std::memcmp(slot, pc::ROM_FONT_8X16[code], 16), 0) << code;
    for (int line = 16; line < 32; ++line) EXPECT_EQ(slot[line], 0) << code << " line " << line;
  }
  const pc::Snapshot s = m.snapshot();
  ASSERT_TRUE(s.font);
  EXPECT_EQ(*s.font, plane);
  EXPECT_EQ(s.font_a, 0);
  EXPECT_EQ(s.font_b, 0);
  EXPECT_EQ(pc::cell_height(s), 16);
}

TEST_F(FontMemory, TheStandardSequenceOpensPlaneTwoAtA000AndAFontLoadIsOneEventPerMap) {
  EXPECT_EQ(pc::real_address(0xA000, 0), nullptr) << "text mode maps only B800";
  const pc::Snapshot before = m.snapshot();
  open_font_plane();
  std::uint8_t* plane = pc::real_address(0xA000, 0);
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(trace.lines.empty()) << "opening plane 2 is no event";
  const auto a = glyph_of(1), b = glyph_of(2), c = glyph_of(3);
  std::memcpy(plane + 'A' * 32, a.data(), 32);                                 // map 0
  std::memcpy(plane + pc::character_map_offset(1) + 0x80 * 32, b.data(), 32);  // map 1
  std::memcpy(plane + pc::character_map_offset(1) + 0x83 * 32, c.data(), 32);
  close_font_plane();
  EXPECT_EQ(pc::real_address(0xA000, 0), nullptr);
  EXPECT_EQ(trace.lines, (Lines{"font 0 65 1", "font 1 128 4"}));

  const pc::Snapshot after = m.snapshot();
  EXPECT_NE(after.font_generation, before.font_generation);
  EXPECT_EQ(std::memcmp(after.font->data() + 'A' * 32, a.data(), 32), 0);
  EXPECT_EQ(std::memcmp(after.font->data() + 0x4000 + 0x83 * 32, c.data(), 32), 0);
  EXPECT_EQ(std::memcmp(before.font->data() + 'A' * 32, pc::ROM_FONT_8X16['A'], 16), 0)
      << "a snapshot's font stays as it was";
  // Frames with an unchanged font share its copy.
  EXPECT_EQ(m.snapshot().font, after.font);
  EXPECT_EQ(m.snapshot().font_generation, after.font_generation);

  // Writing the same glyphs again changes nothing: no event, no new font.
  open_font_plane();
  std::memcpy(pc::real_address(0xA000, 'A' * 32), a.data(), 32);
  close_font_plane();
  EXPECT_EQ(trace.lines.size(), 2u);
  EXPECT_EQ(m.snapshot().font, after.font);
}

TEST_F(FontMemory, TheScreenShowsPlaneTwoWhileTheProgramWritesIt) {
  open_font_plane();
  const pc::Snapshot start = m.snapshot();
  pc::real_address(0xA000, 'x' * 32)[3] = 0x81;
  const pc::Snapshot mid = m.snapshot();
  EXPECT_NE(mid.font_generation, start.font_generation);
  EXPECT_EQ(mid.font->data()['x' * 32 + 3], 0x81);
  close_font_plane();
  EXPECT_EQ(trace.lines, (Lines{"font 0 120 1"})) << "the load as a whole, once";
}

TEST_F(FontMemory, PlaneTwoStaysClosedUnlessEveryRegisterOfTheSequenceIsSet) {
  struct Case {
    const char* name;
    std::uint16_t port, word;  // an outw after the sequence, undoing one of its steps
  };
  const Case cases[] = {
      {"map mask planes 0-2", 0x3C4, 0x0702},
      {"odd/even addressing", 0x3C4, 0x0304},
      {"chain 4", 0x3C4, 0x0E04},
      {"read map 0", 0x3CE, 0x0004},
      {"host odd/even reads", 0x3CE, 0x1005},
      {"write mode 1", 0x3CE, 0x0105},
      {"memory map B800", 0x3CE, 0x0E06},
      {"memory map B000", 0x3CE, 0x0806},
      {"set/reset enabled", 0x3CE, 0x0F01},
      {"bit mask", 0x3CE, 0x7F08},
      {"data rotate", 0x3CE, 0x0103},
  };
  for (const Case& c : cases) {
    open_font_plane();
    ASSERT_NE(pc::real_address(0xA000, 0), nullptr) << c.name;
    pc::outw(c.port, c.word);
    EXPECT_EQ(pc::real_address(0xA000, 0), nullptr) << c.name;
    EXPECT_FALSE(pc::inspect(m).font_plane_open()) << c.name;
    close_font_plane();
    pc::outw(0x3CE, 0x0001);  // the defaults the cases changed
    pc::outw(0x3CE, 0xFF08);
    pc::outw(0x3CE, 0x0003);
  }
  // The whole A000-BFFFF window (memory map 0) opens plane 2 as well.
  open_font_plane();
  pc::outw(0x3CE, 0x0006);
  EXPECT_NE(pc::real_address(0xA000, 0xFFFF), nullptr);
  close_font_plane();
}

TEST_F(FontMemory, AModeSetEndsAnOpenLoadAndReloadsTheBiosFont) {
  open_font_plane();
  pc::real_address(0xA000, 0)['Q' * 32] = 0xAA;
  pc::real_address(0xA000, 0)[pc::character_map_offset(5)] = 0x55;
  pc::Regs r;
  r.ax = 0x0083;  // mode 3, display memory kept: the font is loaded all the same
  pc::int10(r);
  EXPECT_EQ(pc::real_address(0xA000, 0), nullptr);
  EXPECT_EQ(trace.lines, (Lines{"font 0 81 1", "font 5 0 1", "mode 131"}));
  const pc::FontPlane& plane = pc::inspect(m).font_plane();
  EXPECT_EQ(plane['Q' * 32], pc::ROM_FONT_8X16['Q'][0]) << "map 0 is the BIOS font again";
  EXPECT_EQ(plane[pc::character_map_offset(5)], 0x55) << "the other maps keep what they hold";
  trace.lines.clear();
  r.ax = 0x0003;
  pc::int10(r);
  EXPECT_EQ(trace.lines, (Lines{"mode 3"})) << "the BIOS's own load is part of the mode set";
}

TEST_F(FontMemory, CharacterMapSelectPicksMapsForAttributeBitThree) {
  struct Case {
    std::uint8_t select;
    int a, b;  // map for attribute bit 3 set, clear
  };
  const Case cases[] = {{0x00, 0, 0}, {0x04, 1, 0}, {0x01, 0, 1}, {0x05, 1, 1}, {0x0C, 3, 0},
                        {0x20, 4, 0}, {0x10, 0, 4}, {0x3D, 7, 5}, {0x3F, 7, 7}, {0xC0, 0, 0}};
  for (const Case& c : cases) {
    trace.lines.clear();
    support::write_sequencer(0x03, c.select);
    const pc::Snapshot s = m.snapshot();
    EXPECT_EQ(s.font_a, pc::character_map_offset(c.a)) << int(c.select);
    EXPECT_EQ(s.font_b, pc::character_map_offset(c.b)) << int(c.select);
    EXPECT_EQ(trace.lines, (Lines{"charmap " + std::to_string(c.a) + " " + std::to_string(c.b)}));
  }
  // The maps' places in plane 2: 0-3 every 16 KiB, 4-7 8 KiB after them.
  const std::uint16_t offsets[] = {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0x6000, 0xA000, 0xE000};
  for (int map = 0; map < 8; ++map) EXPECT_EQ(pc::character_map_offset(map), offsets[map]);
}

TEST_F(FontMemory, MaximumScanLineSetsTheCharacterHeight) {
  struct Case {
    std::uint8_t value;
    int height;
  };
  // Bits 5-7 are the vertical blank start, line compare and scan doubling bits: not the height.
  for (const Case c :
       {Case{0x4F, 16}, Case{0x47, 8}, Case{0x0D, 14}, Case{0x1F, 32}, Case{0xE0, 1}}) {
    trace.lines.clear();
    support::write_crtc(0x09, c.value);
    const pc::Snapshot s = m.snapshot();
    EXPECT_EQ(pc::cell_height(s), c.height) << int(c.value);
    EXPECT_EQ(trace.lines, (Lines{"maxscan " + std::to_string(c.height - 1)}));
    EXPECT_EQ(pc::inspect(m).crtc_register(0x09), c.value);
  }
  // The cursor shows only on the lines a row has: mode 3's 13-14 are past an 8-line row.
  support::write_crtc(0x09, 0x47);
  EXPECT_FALSE(pc::cursor_shape_shown(m.snapshot()));
  support::write_crtc(0x0A, 0x06);
  support::write_crtc(0x0B, 0x07);
  EXPECT_TRUE(pc::cursor_shape_shown(m.snapshot()));
}

TEST_F(FontMemory, ColourPlaneEnableMasksTheColourNumber) {
  support::write_attribute(0x12, 0x07);  // bit 3 off: 512-character fonts keep 8 colours
  const pc::Snapshot s = m.snapshot();
  EXPECT_EQ(s.colours[9], s.colours[1]);
  EXPECT_EQ(s.colours[15], s.colours[7]);
  EXPECT_EQ(s.colours[3], (pc::Rgb6{0, 42, 42}));
}

}  // namespace

// The web front end's key relay, clock, DOS screen and picture damage, without a browser.
#include <gtest/gtest.h>

#include <vector>

#include "common/keymap.h"
#include "pc/timing.h"
#include "render/console_font.h"
#include "web/dos_output.h"
#include "web/frame_clock.h"
#include "web/key_relay.h"
#include "web/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using web::HostKey;
constexpr auto DOWN = HostKey::Change::down, REPEAT = HostKey::Change::repeat,
               UP = HostKey::Change::up;
namespace usb = frontend::usb;

Bytes deliver(web::KeyRelay& relay, std::uint64_t frame) {
  Bytes bytes;
  relay.deliver(frame, bytes);
  return bytes;
}

TEST(KeyRelay, ReleaseWaitsForTheEdgeAfterThePress) {
  web::KeyRelay relay;
  relay.push({usb::enter, DOWN});
  relay.push({usb::enter, UP});
  EXPECT_EQ(deliver(relay, 10), (Bytes{0x1C}));
  EXPECT_EQ(deliver(relay, 11), (Bytes{0x9C}));
  EXPECT_TRUE(relay.idle());
}

TEST(KeyRelay, HeldBackReleaseKeepsItsKeysOrderButNotOtherKeys) {
  web::KeyRelay relay;
  relay.push({usb::kp_8, DOWN});
  relay.push({usb::kp_8, UP});
  relay.push({usb::kp_8, DOWN});  // a second tap behind the first
  relay.push({usb::escape, DOWN});
  EXPECT_EQ(deliver(relay, 3), (Bytes{0x48, 0x01}));
  EXPECT_EQ(deliver(relay, 4), (Bytes{0xC8, 0x48}));
  relay.push({usb::kp_8, UP});
  EXPECT_EQ(deliver(relay, 4), Bytes{});
  EXPECT_EQ(deliver(relay, 5), (Bytes{0xC8}));
}

TEST(KeyRelay, GreyKeysRepeatsAndKeysThePcLacks) {
  web::KeyRelay relay;
  relay.push({usb::down, DOWN});
  relay.push({usb::down, REPEAT});
  relay.push({usb::f11, DOWN});       // the host's own
  relay.push({usb::left_alt, DOWN});  // never sent to the program
  relay.push({usb::kp_enter, UP});    // never pressed
  EXPECT_EQ(deliver(relay, 1), (Bytes{0xE0, 0x50, 0xE0, 0x50}));
  relay.push({usb::down, REPEAT});
  relay.push({usb::down, UP});
  EXPECT_EQ(deliver(relay, 2), (Bytes{0xE0, 0x50, 0xE0, 0xD0}));
}

TEST(KeyRelay, ReleaseAllLetsEveryKeyGo) {
  web::KeyRelay relay;
  relay.push({usb::up, DOWN});
  EXPECT_EQ(deliver(relay, 1), (Bytes{0xE0, 0x48}));
  relay.push({usb::tab, DOWN});
  relay.release_all();
  EXPECT_EQ(deliver(relay, 2), (Bytes{0x0F, 0xE0, 0xC8}));
  EXPECT_EQ(deliver(relay, 3), (Bytes{0x8F}));
  EXPECT_TRUE(relay.idle());
}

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

TEST(Screen, HandsOverOnlyTheRowsThatChanged) {
  web::Screen screen(render::console_font());
  pc::Snapshot s = blank_screen();
  s.cursor_enabled = false;
  web::RowSpan all = screen.show(s);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.end, 400);
  EXPECT_TRUE(screen.show(s).empty());

  s.frame = 1;  // the same picture in the next frame
  EXPECT_TRUE(screen.show(s).empty());
  s.frame = 24;  // nothing blinks and the cursor is off: the phases change nothing
  EXPECT_TRUE(screen.show(s).empty());
  s.cells[3 * 160 + 2 * 4] = 'X';
  s.cells[3 * 160 + 2 * 4 + 1] = 0x87;  // blinking, in its hidden phase in frame 24
  EXPECT_TRUE(screen.show(s).empty());
  s.frame = 32;
  const web::RowSpan blinked = screen.show(s);
  EXPECT_GE(blinked.first, 3 * 16);
  EXPECT_LE(blinked.end, 4 * 16);
  EXPECT_FALSE(blinked.empty());

  s.cells[5 * 160 + 2 * 10] = 'A';
  s.cells[7 * 160 + 2 * 10] = 'B';
  const web::RowSpan rows = screen.show(s);
  EXPECT_GE(rows.first, 5 * 16);
  EXPECT_LE(rows.end, 8 * 16);
  EXPECT_GT(rows.end, 7 * 16);

  // A colour change reaches only the rows that use it: here the one cell of colour 1.
  s.cells[12 * 160 + 1] = 0x17;
  screen.show(s);
  s.colours[1] = {0, 0, 63};
  const web::RowSpan coloured = screen.show(s);
  EXPECT_EQ(coloured.first, 12 * 16);
  EXPECT_EQ(coloured.end, 13 * 16);
  // R, G, B, A bytes: the cell's top-left pixel is background colour 1.
  const std::uint8_t* p = screen.rgba() + (12 * 16 * 720) * 4;
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[3], 255);
}

}  // namespace

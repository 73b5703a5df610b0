// The keyboard handler and the table of held keys, fed byte by byte through the PC's keyboard
// controller and interrupt 9.
#include <gtest/gtest.h>

#include <vector>

#include "input/keyboard.h"
#include "pc/inspect.h"
#include "pc/machine.h"

namespace {

using quillmoor::key_down;

class KeyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    quillmoor::keyboard_load();
    quillmoor::kbd_install();
  }
  void TearDown() override { quillmoor::kbd_remove(); }

  // Each byte arrives in its own interrupt; returns after all have been handled.
  void send(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) m.schedule_key_byte(m.now() + 10, b), pc::halt();
  }

  pc::Machine m{pc::Clock::virtual_time};
};

TEST_F(KeyTable, MakeSetsBreakClears) {
  send({0x1C});
  EXPECT_EQ(key_down[0x1C], 1);
  send({0x9C});
  EXPECT_EQ(key_down[0x1C], 0);
}

TEST_F(KeyTable, RepeatedMakeCodesStayOneAndOneBreakClears) {
  send({0x50, 0x50, 0x50});
  EXPECT_EQ(key_down[0x50], 1);
  send({0xD0});
  EXPECT_EQ(key_down[0x50], 0);
}

TEST_F(KeyTable, GreyKeysShareTheKeypadEntryAndThePrefixClearsEntry0x60) {
  key_down[0x60] = 1;
  send({0xE0, 0x48});
  EXPECT_EQ(key_down[0x48], 1);
  EXPECT_EQ(key_down[0x60], 0);
  send({0xE0, 0xC8});
  EXPECT_EQ(key_down[0x48], 0);
}

TEST_F(KeyTable, BreakOfAReleasedKeyAndTwoKeysHeld) {
  send({0x81});
  EXPECT_EQ(key_down[0x01], 0);
  send({0x47, 0x4F});
  EXPECT_EQ(key_down[0x47], 1);
  EXPECT_EQ(key_down[0x4F], 1);
  send({0xC7});
  EXPECT_EQ(key_down[0x47], 0);
  EXPECT_EQ(key_down[0x4F], 1);
}

TEST_F(KeyTable, EveryByteIsAcknowledgedAndEnded) {
  send({0x01, 0x81, 0xE1, 0x1D, 0x45});
  EXPECT_EQ(pc::inspect(m).keyboard().acknowledgements(), 5);
  EXPECT_FALSE(pc::inspect(m).interrupt_controller().irq1_in_service());
  EXPECT_EQ(pc::inspect(m).lost_key_bytes(), 0);
}

TEST_F(KeyTable, KeyHeldAtRemovalStaysSetAndTheTableIsNoLongerWritten) {
  send({0x01});
  quillmoor::kbd_remove();
  send({0x81, 0x1C});
  EXPECT_EQ(key_down[0x01], 1);
  EXPECT_EQ(key_down[0x1C], 0);
}

int previous_handler_runs = 0;
void previous_handler() {
  ++previous_handler_runs;
  (void)pc::inb(0x60);
  pc::outb(0x20, 0x20);
}

TEST(KbdIsr, NeverPassesAByteOnToThePreviousHandler) {
  pc::Machine m(pc::Clock::virtual_time);
  quillmoor::keyboard_load();
  pc::set_vector(9, previous_handler);
  previous_handler_runs = 0;
  quillmoor::kbd_install();
  for (const int b : {0x1E, 0x9E, 0x1D, 0x38, 0x53, 0xD3, 0xB8, 0x9D}) {
    m.schedule_key_byte(m.now() + 1, std::uint8_t(b));
    pc::halt();
  }
  EXPECT_EQ(previous_handler_runs, 0);
  quillmoor::kbd_remove();
  m.schedule_key_byte(m.now() + 1, 0x1E);
  pc::halt();
  EXPECT_EQ(previous_handler_runs, 1) << "after removal the previous handler has the keyboard";
}

TEST(KbdInstall, SecondInstallKeepsTheFirstSavedVectorAndRemoveIsGuarded) {
  pc::Machine m(pc::Clock::virtual_time);
  quillmoor::keyboard_load();
  const pc::InterruptHandler bios = pc::get_vector(9);
  quillmoor::kbd_remove();  // without an install: nothing
  EXPECT_EQ(pc::get_vector(9), bios);
  quillmoor::kbd_install();
  quillmoor::kbd_install();
  EXPECT_EQ(pc::get_vector(9), quillmoor::kbd_isr);
  EXPECT_EQ(quillmoor::saved_kbd_vector, bios);
  quillmoor::kbd_remove();
  EXPECT_EQ(pc::get_vector(9), bios);
  EXPECT_EQ(quillmoor::kbd_installed, 0);
  pc::set_vector(9, nullptr);  // a second remove must not put anything back
  quillmoor::kbd_remove();
  EXPECT_EQ(pc::get_vector(9), nullptr);
  pc::set_vector(9, bios);
}

}  // namespace

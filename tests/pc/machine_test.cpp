// The machine: keyboard interrupts, the vector service, the two clocks and frame reporting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pc/frames.h"
#include "pc/inspect.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace {

// Tests the emulated PC through the services a program calls. Key bytes reach the handler at
// vector 9, halt and poll_port move the clock on, and snapshots go to the attached frame sink.
// Virtual time lets a test compare exact ticks, while the real-time tests press keys or ask for a
// stop from a second thread. The services act on the one current machine, so it must be built
// before they are called. Handlers take no arguments and so report through variables at namespace
// level, which have to be reset before use.
std::vector<std::uint8_t> seen_bytes;
// Reading port 0x60 takes the key byte. Writing 0x20 to port 0x20 is the end of interrupt, without
// which the next byte would be lost.
void recording_handler() {
  seen_bytes.push_back(pc::inb(0x60));
  pc::outb(0x20, 0x20);
}
void handler_without_eoi() {
  seen_bytes.push_back(pc::inb(0x60));
}

class KeyboardInterrupts : public ::testing::Test {
 protected:
  void SetUp() override { seen_bytes.clear(); }
  pc::Machine m{pc::Clock::virtual_time};
};

TEST_F(KeyboardInterrupts, PowerOnHandlerTakesAcknowledgesAndDropsTheByte) {
  m.schedule_key_byte(100, 0x1C);
  pc::halt();
  EXPECT_EQ(m.now(), 100u);
  EXPECT_EQ(pc::inspect(m).keyboard().acknowledgements(), 1);
  EXPECT_FALSE(pc::inspect(m).interrupt_controller().irq1_in_service());
}

TEST_F(KeyboardInterrupts, VectorServiceSwapsTheHandler) {
  const pc::InterruptHandler previous = pc::get_vector(9);
  pc::set_vector(9, recording_handler);
  EXPECT_EQ(pc::get_vector(9), recording_handler);
  // The two bytes due at tick 10 are both handled within the first halt; the one due at tick 20
  // needs the second.
  m.schedule_key_byte(10, 0xE0);
  m.schedule_key_byte(10, 0x48);
  m.schedule_key_byte(20, 0xC8);
  pc::halt();
  EXPECT_EQ(seen_bytes, (std::vector<std::uint8_t>{0xE0, 0x48})) << "same moment, in order";
  pc::halt();
  EXPECT_EQ(seen_bytes.back(), 0xC8);
  pc::set_vector(9, previous);
  EXPECT_EQ(pc::get_vector(9), previous);
}

TEST_F(KeyboardInterrupts, WithoutEndOfInterruptTheNextByteIsLost) {
  pc::set_vector(9, handler_without_eoi);
  m.schedule_key_byte(10, 0x01);
  // The interrupt of tick 10 is still in service at tick 20, so this byte never reaches the
  // handler and is counted as lost.
  m.schedule_key_byte(20, 0x81);
  pc::halt();
  pc::halt();
  EXPECT_EQ(seen_bytes, (std::vector<std::uint8_t>{0x01}));
  EXPECT_EQ(pc::inspect(m).lost_key_bytes(), 1);
}

TEST(VirtualClock, HaltWakesAtTheNextFrameEdgeOrInterrupt) {
  pc::Machine m(pc::Clock::virtual_time);
  pc::halt();
  EXPECT_EQ(m.now(), pc::frame_start(1));
  // Mid-frame 1 comes before the start of frame 2, so the next halt ends at the key and the one
  // after it at the frame edge.
  m.schedule_key_byte(pc::mid_frame(1), 0x01);
  pc::halt();
  EXPECT_EQ(m.now(), pc::mid_frame(1));
  pc::halt();
  EXPECT_EQ(m.now(), pc::frame_start(2));
}

// The wanted list must ascend, because next_wanted returns the first entry not below the frame
// asked for: with {0, 2}, asking for 1 gives 2. The largest 64-bit value means that no further
// frame is wanted.
struct Recorder : pc::FrameSink {
  std::vector<std::uint64_t> wanted;
  std::vector<pc::Snapshot> got;
  std::uint64_t next_wanted(std::uint64_t frame) const override {
    for (auto f : wanted)
      if (f >= frame) return f;
    return ~std::uint64_t(0);
  }
  void frame(const pc::Snapshot& s) override { got.push_back(s); }
};

TEST(VirtualClock, FramesAreReportedAtTheEndOfTheirRetraceOnly) {
  pc::Machine m(pc::Clock::virtual_time);
  Recorder frames;
  frames.wanted = {0, 2};
  m.attach_frames(&frames);
  pc::real_address(0xB800, 0)[0] = 'a';
  pc::poll_port(0x3DA, 0x08, 0);  // to the end of retrace 0
  pc::real_address(0xB800, 0)[0] = 'b';
  for (int i = 0; i < 2; ++i) pc::halt();  // to the start of frame 2
  pc::real_address(0xB800, 0)[0] = 'c';    // in retrace 2: part of frame 2's picture
  // This halt runs to the start of frame 3 and so passes the end of retrace 2, where frame 2 is
  // reported with the 'c' in it.
  pc::halt();
  ASSERT_EQ(frames.got.size(), 2u);
  EXPECT_EQ(frames.got[0].frame, 0u);
  EXPECT_EQ(frames.got[0].cells[0], 'a');
  EXPECT_EQ(frames.got[1].frame, 2u);
  EXPECT_EQ(frames.got[1].cells[0], 'c');
}

TEST(VirtualClock, FrameLimitStopsAWaitingProgram) {
  pc::Machine m(pc::Clock::virtual_time);
  m.set_frame_limit(3);
  auto forever = [](int, char**, char**) {
    for (;;) pc::halt();
    return 0;
  };
  EXPECT_THROW(m.run(forever, 0, nullptr, nullptr), pc::Stopped);
  EXPECT_EQ(m.frame(), 3u);
}

TEST(VirtualClock, PollOnAConditionThatNeverHoldsWaitsUntilStopped) {
  pc::Machine m(pc::Clock::virtual_time);
  m.set_frame_limit(2);
  // A status masked with 0x08 is either 0 or 8 and can't equal 1, so only the frame limit ends the
  // wait.
  EXPECT_THROW(pc::poll_port(0x3DA, 0x08, 0x01), pc::Stopped);
}

TEST(StandardOutput, PrintReportsAnErrorOfTheStream) {
  pc::Machine m(pc::Clock::virtual_time);
  // On Linux each write to /dev/full fails for lack of space. So short a text would fit in the
  // stream's buffer, so print can return -1 only if it pushes the text out before returning.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  m.set_stdout(full);
  EXPECT_EQ(pc::print("quillmoor 1997\n\n"), -1);
  std::fclose(full);
  std::FILE* sink = std::tmpfile();
  m.set_stdout(sink);
  EXPECT_EQ(pc::print("quillmoor 1997\n\n"), 16);
  std::fclose(sink);
}

// Atomic because on the real-time clock the handler adds to it on one thread while the program's
// loop reads it on another.
std::atomic<int> presses{0};
void counting_handler() {
  // Bit 7 is set in release codes and in the 0xE0 prefix, so of the bytes 0xE0, 0x48, 0xC8 only
  // 0x48 counts as a press.
  if (!(pc::inb(0x60) & 0x80)) ++presses;
  pc::outb(0x20, 0x20);
}

TEST(RealTimeClock, KeysFromAnotherThreadWakeAHaltingProgram) {
  presses = 0;
  pc::Machine m(pc::Clock::real_time);
  pc::FrameMailbox frames;
  m.attach_frames(&frames);
  pc::set_vector(9, counting_handler);
  auto wait_for_three = [](int, char**, char**) {
    while (presses < 3) pc::halt();
    return 7;
  };
  std::thread keyboard([&] {
    for (int i = 0; i < 3; ++i) {
      m.deliver_key(pc::keys::grey_up, true);
      m.deliver_key(pc::keys::grey_up, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(m.run(wait_for_three, 0, nullptr, nullptr), 7);
  // The third press ends the program's loop, perhaps before its release is delivered, so the
  // thread must finish before the counts are checked and the machine goes.
  keyboard.join();
  // Frames may or may not have passed; reading one must not race, and one read is whole.
  pc::Snapshot s;
  std::uint64_t seen = 0;
  if (frames.take_newer(s, seen)) {
    EXPECT_EQ(s.frame + 1, seen) << "every frame is published, from frame 0 on";
    EXPECT_LE(s.frame, m.frame());
    EXPECT_TRUE(s.text_mode);
    EXPECT_EQ(s.cells[0], 0x20);
    EXPECT_EQ(s.cells[1], 0x07);
  }
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(pc::inspect(m).lost_key_bytes(), 0);
}

TEST(RealTimeClock, StopRequestEndsAWait) {
  pc::Machine m(pc::Clock::real_time);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m.request_stop();
  });
  auto forever = [](int, char**, char**) {
    for (;;) pc::halt();
    return 0;
  };
  EXPECT_THROW(m.run(forever, 0, nullptr, nullptr), pc::Stopped);
  // A std::thread destroyed while still joinable would terminate the process.
  stopper.join();
}

TEST(OneMachine, ASecondMachineIsRefusedAndTheFirstStaysCurrent) {
  pc::Machine first(pc::Clock::virtual_time);
  EXPECT_THROW(pc::Machine second(pc::Clock::virtual_time), std::logic_error);
  EXPECT_EQ(&pc::Machine::current(), &first);
  pc::outb(0x3D4, 0x0A);
  EXPECT_EQ(pc::inb(0x3D4), 0x0A) << "the services still reach the first";
}

TEST(OneMachine, ANewMachineAfterTheLastOneEnds) {
  { pc::Machine m(pc::Clock::virtual_time); }
  // This would throw if the machine in the block above were still registered as the current one.
  pc::Machine again(pc::Clock::virtual_time);
  EXPECT_EQ(&pc::Machine::current(), &again);
}

TEST(OneMachineDeathTest, AServiceWithNoMachineEndsTheProcess) {
  EXPECT_DEATH(pc::halt(), "no pc::Machine");
}

// An interrupt handler may use the keyboard and interrupt controllers only: on the real-time
// clock it runs on another thread than the program, and the display and clock are the program's.
void handler_reading_the_status_port() {
  (void)pc::inb(0x3DA);
  pc::outb(0x20, 0x20);
}
void handler_that_waits() {
  pc::halt();
}

TEST(InterruptHandlerDeathTest, AHandlerThatTouchesMoreThanTheKeyboardEndsTheProcess) {
  // The machine is built inside the statement, which runs in a child process, so the test process
  // itself never holds one.
  EXPECT_DEATH(
      {
        pc::Machine m(pc::Clock::virtual_time);
        pc::set_vector(9, handler_reading_the_status_port);
        m.schedule_key_byte(10, 0x01);
        pc::halt();
      },
      "interrupt handler used a port other than 0x20, 0x60 and 0x61");
  EXPECT_DEATH(
      {
        pc::Machine m(pc::Clock::virtual_time);
        pc::set_vector(9, handler_that_waits);
        m.schedule_key_byte(10, 0x01);
        pc::halt();
      },
      "interrupt handler called halt");
}

struct TraceLines : pc::TraceSink {
  std::vector<std::string> lines;
  // The views are copied into a string, as they need not stay valid after the call.
  void event(std::uint64_t frame, std::string_view name, std::string_view values) override {
    lines.push_back(std::to_string(frame) + " " + std::string(name) + " " + std::string(values));
  }
};

TEST(Trace, EventsOfTheWidestValuesAreWhole) {
  pc::Ticks now = pc::frame_start(7);
  pc::EventLog log(now);
  TraceLines trace;
  log.attach(&trace);
  const int min = std::numeric_limits<int>::min();
  // With a 32-bit int, -2147483648 takes 11 characters, so eight values with seven spaces between
  // them make 95, all of which must arrive.
  log.emit("wide", {min, min, min, min, min, min, min, min});
  log.emit("one", {0});
  const std::string m = std::to_string(min);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"7 wide " + m + " " + m + " " + m + " " + m +
                                                       " " + m + " " + m + " " + m + " " + m,
                                                   "7 one 0"}));
}

}  // namespace

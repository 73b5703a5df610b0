// The emulated PC: the devices behind the program's services, and the clock that drives them.
//
// The program runs on one thread, the CPU thread, inside Machine::run. Time passes only in its
// waits (poll_port, halt): on the virtual clock they jump to the next event, on the real-time
// clock they sleep until the wall clock reaches it. Keyboard bytes arrive as interrupts: scheduled
// at machine times on the virtual clock, delivered from the front end's thread on the real one.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <queue>
#include <vector>

#include "pc/keyboard.h"
#include "pc/services.h"
#include "pc/snapshot.h"
#include "pc/timing.h"
#include "pc/trace.h"
#include "pc/vga.h"

namespace pc {

enum class Clock { virtual_time, real_time };

// Receives the snapshot of the frames it asks for, at the end of each such frame's retrace, on the
// CPU thread.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // The first frame at or after `frame` whose snapshot is wanted; UINT64_MAX for none.
  virtual std::uint64_t next_wanted(std::uint64_t frame) const = 0;
  virtual void frame(const Snapshot& snapshot) = 0;
};

// Thrown out of a wait when the machine stops a program that is still running.
struct Stopped {
  const char* reason;
};

class Machine {
 public:
  using Program = int (*)(int argc, char** argv, char** envp);

  // One machine at a time: a second one while another exists throws std::logic_error.
  explicit Machine(Clock clock, const VgaPowerOn& power_on = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs the program to its end on the calling thread and returns its exit status. Throws Stopped
  // if the frame limit or a stop request ends it first.
  int run(Program program, int argc, char** argv, char** envp);

  // Virtual clock: the keyboard sends `byte` at machine time `when` (bytes at the same time arrive
  // in the order they were scheduled).
  void schedule_key_byte(Ticks when, std::uint8_t byte);
  // Real-time clock, any thread: the keyboard sends `byte` now. The handler that vector 9 holds
  // runs on the calling thread: it may use ports 0x20, 0x60 and 0x61, the vector service and
  // atomic memory only (a handler that uses another port or service ends the process, on both
  // clocks).
  void deliver_key_byte(std::uint8_t byte);
  void deliver_key(Set1Key key, bool down);

  // Virtual clock: a program still running when frame `frame` begins is stopped.
  void set_frame_limit(std::uint64_t frame) {
    stop_time_ = frame_start(std::min(frame, LAST_FRAME + 1));
  }
  // Any thread: the program's next wait throws Stopped.
  void request_stop();

  void attach_trace(TraceSink* sink) { log_.attach(sink); }
  void attach_frames(FrameSink* sink);
  void set_stdout(std::FILE* out) { stdout_ = out; }

  // State, read on the CPU thread or while no program runs.
  Ticks now() const { return now_; }
  std::uint64_t frame() const { return frame_of(now_); }
  Snapshot snapshot() const { return vga_.snapshot(frame_of(now_)); }
  // The dot clock in use, and the frames a second it gives (for a video of the run).
  DotTiming timing() const { return timing_; }
  Rational frame_rate() const { return timing_.frame_rate(); }

  // The machine whose program is running; the services below act on it.
  static Machine& current();
  // Plane 2 at segment 0xA000 while the VGA has it open to the program (real_address).
  std::uint8_t* font_window(std::uint16_t offset) { return vga_.font_window(offset); }

  // The services of services.h.
  std::uint8_t inb(std::uint16_t port);
  void outb(std::uint16_t port, std::uint8_t value);
  void poll_port(std::uint16_t port, std::uint8_t mask, std::uint8_t want);
  void halt();
  void int10(Regs& regs);
  InterruptHandler get_vector(std::uint8_t vector) const;
  void set_vector(std::uint8_t vector, InterruptHandler handler);
  int print(const char* text);

 private:
  friend class Inspector;

  struct ScheduledByte {
    Ticks when;
    std::uint64_t order;
    std::uint8_t byte;
    bool operator>(const ScheduledByte& o) const {
      return when != o.when ? when > o.when : order > o.order;
    }
  };

  void advance_to(Ticks target);
  Ticks next_key_time() const;
  Ticks next_frame_edge() const;
  void interrupt(std::uint8_t byte);
  void wait_wall(Ticks target);
  std::chrono::steady_clock::time_point wall(Ticks t) const;
  Ticks ticks_at(std::chrono::steady_clock::time_point wall) const;
  void check_stop_request();
  void follow_dot_clock();

  Clock clock_;
  Ticks now_ = 0;
  EventLog log_{now_};
  Vga vga_;
  KeyboardController kbc_;
  InterruptController pic_;
  std::mutex irq_mutex_;  // one interrupt at a time; guards the keyboard controller and the PIC
  std::condition_variable irq_cv_;
  bool irq_seen_ = false;
  std::atomic<int> lost_key_bytes_{0};

  std::array<std::atomic<InterruptHandler>, 256> vectors_{};
  InterruptHandler power_on_vector9_;

  std::priority_queue<ScheduledByte, std::vector<ScheduledByte>, std::greater<>> scheduled_;
  std::uint64_t schedule_order_ = 0;
  Ticks stop_time_ = ~Ticks(0);
  std::atomic<bool> stop_requested_{false};

  FrameSink* frames_ = nullptr;
  std::uint64_t edge_frame_ = 0;  // the next frame whose retrace end will be reported
  Ticks edge_time_ = ~Ticks(0);

  std::FILE* stdout_ = stdout;
  // The wall clock's view of machine time: `epoch_` is when tick `wall_base_` is, and from there
  // ticks pass at the rate of the dot clock in use. A change of clock starts a new stretch at the
  // tick it happens; frames and ticks themselves never change length.
  DotTiming timing_{};
  Ticks wall_base_ = 0;
  std::chrono::steady_clock::time_point epoch_;
};

}  // namespace pc

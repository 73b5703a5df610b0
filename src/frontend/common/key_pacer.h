// Paces key changes to the program's frames. The program reads the keys' levels once a frame, so
// a key that goes down and up within one frame (a remote desktop, VNC or automation sends the two
// back to back) would never be seen. Each change of a key's level is therefore held back until
// the level before it has lasted one frame period and a retrace edge has passed: a tap then lasts
// into the program's next pass. A key held longer than that passes unchanged, and a typematic
// repeat of a key that is down is never held.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "pc/keyboard.h"

namespace frontend {

class KeyPacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Where the paced changes go (the PC's keyboard), called on the thread that gives the key or on
  // the pacer's own thread, one call at a time.
  using Deliver = std::function<void(pc::Set1Key, bool down)>;

  KeyPacer(Deliver deliver, Clock::duration frame_period);
  // Changes still held back are dropped: the PC they were for is going away.
  ~KeyPacer();
  KeyPacer(const KeyPacer&) = delete;
  KeyPacer& operator=(const KeyPacer&) = delete;

  // Any thread: a key went down (or repeats) or up.
  void key(pc::Set1Key key, bool down);
  // The CPU thread: frame `frame` began (a retrace edge passed).
  void frame_edge(std::uint64_t frame) { frame_.store(frame, std::memory_order_relaxed); }

 private:
  struct KeyState {
    bool down = false;              // the level the PC has
    Clock::time_point since{};      // when that level was given
    std::uint64_t since_frame = 0;  // the frame it was given in
    bool changed = false;           // whether the level ever changed
    std::deque<bool> waiting;       // later levels, held back, in order
  };
  static std::size_t index(pc::Set1Key k) { return (k.extended ? 128u : 0u) + (k.make & 0x7Fu); }
  bool due(const KeyState& s, Clock::time_point now) const;
  void give(pc::Set1Key key, KeyState& s, bool down, Clock::time_point now);
  void run(std::stop_token stop);

  Deliver deliver_;
  Clock::duration period_;
  std::atomic<std::uint64_t> frame_{0};
  std::mutex mutex_;
  std::condition_variable_any waiting_;
  std::array<KeyState, 256> keys_{};
  int held_back_ = 0;  // keys with levels waiting
  std::jthread thread_;
};

}  // namespace frontend

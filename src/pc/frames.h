// Hands the latest snapshot from the CPU thread to a front end's thread: the CPU thread publishes
// one snapshot per frame, the reader copies the newest one out. No frame is half-built when read.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "pc/machine.h"

namespace pc {

class FrameMailbox : public FrameSink {
 public:
  std::uint64_t next_wanted(std::uint64_t frame) const override { return frame; }
  void frame(const Snapshot& snapshot) override;

  // Copies the newest snapshot into `out` if it is newer than `seen` and updates `seen`.
  bool take_newer(Snapshot& out, std::uint64_t& seen) const;
  // Waits until a snapshot newer than `seen` is there, or the timeout passes.
  bool wait_newer(std::uint64_t seen, std::chrono::nanoseconds timeout) const;
  // Wakes every waiter (for shutting down).
  void close();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable published_;
  Snapshot latest_{};
  std::uint64_t sequence_ = 0;
  bool closed_ = false;
};

}  // namespace pc

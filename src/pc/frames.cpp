#include "pc/frames.h"

namespace pc {

void FrameMailbox::frame(const Snapshot& snapshot) {
  {
    std::lock_guard lock(mutex_);
    latest_ = snapshot;
    ++sequence_;
  }
  published_.notify_all();
}

bool FrameMailbox::take_newer(Snapshot& out, std::uint64_t& seen) const {
  std::lock_guard lock(mutex_);
  if (sequence_ == seen) return false;
  out = latest_;
  seen = sequence_;
  return true;
}

bool FrameMailbox::wait_newer(std::uint64_t seen, std::chrono::nanoseconds timeout) const {
  std::unique_lock lock(mutex_);
  return published_.wait_for(lock, timeout, [&] { return sequence_ != seen || closed_; }) &&
         sequence_ != seen;
}

void FrameMailbox::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  published_.notify_all();
}

}  // namespace pc

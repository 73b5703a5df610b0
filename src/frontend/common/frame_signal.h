// A descriptor that becomes readable when the CPU thread has published a frame: a front end waits
// for its own events (the display's, the terminal's) and the frames in one poll, and sleeps until
// one of them comes.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace frontend {

class FrameSignal {
 public:
  FrameSignal() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~FrameSignal() {
    if (fd_ >= 0) close(fd_);
  }
  FrameSignal(const FrameSignal&) = delete;
  FrameSignal& operator=(const FrameSignal&) = delete;

  // -1 when no descriptor could be made: the waiter then looks for frames on a timer.
  int fd() const { return fd_; }
  // Any thread.
  void raise() const {
    const std::uint64_t one = 1;
    if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
  }
  // Makes it unreadable again, once its readiness is seen.
  void clear() const {
    std::uint64_t count;
    if (fd_ >= 0) (void)!read(fd_, &count, sizeof count);
  }

 private:
  int fd_;
};

}  // namespace frontend

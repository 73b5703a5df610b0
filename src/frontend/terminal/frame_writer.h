// Sends frames to a non-blocking terminal with one write each. When the terminal cannot take a
// frame at once, the rest of it waits for the terminal to drain, and the caller skips newer
// frames until it has gone: frames are dropped, never queued.
#pragma once

#include <cstddef>
#include <string>

namespace terminal {

class FrameWriter {
 public:
  explicit FrameWriter(int fd) : fd_(fd) {}
  // Part of the last frame is still waiting for the terminal.
  bool blocked() const { return sent_ < pending_.size(); }
  // The terminal refused a write for good (it has gone away).
  bool broken() const { return broken_; }
  // The terminal has the start of a frame and not yet its end (a synchronized update it began).
  bool cut_short() const { return sent_ > 0 && blocked(); }
  // Starts sending a frame; only while not blocked.
  void send(std::string bytes);
  // Sends more of a waiting frame, as much as the terminal takes now.
  void flush();
  // Forgets a waiting frame (the terminal is being left).
  void drop();

 private:
  int fd_;
  std::string pending_;
  std::size_t sent_ = 0;
  bool broken_ = false;
};

}  // namespace terminal

#include "terminal/frame_writer.h"

#include <unistd.h>

#include <cerrno>

namespace terminal {

void FrameWriter::send(std::string bytes) {
  pending_ = std::move(bytes);
  sent_ = 0;
  flush();
}

void FrameWriter::flush() {
  while (blocked() && !broken_) {
    const ssize_t n = ::write(fd_, pending_.data() + sent_, pending_.size() - sent_);
    if (n > 0) {
      sent_ += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN) broken_ = true;
      return;
    }
  }
}

void FrameWriter::drop() {
  pending_.clear();
  sent_ = 0;
}

}  // namespace terminal

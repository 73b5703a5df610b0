/*
 * Checks FrameWriter against a non-blocking pipe that stands in for the terminal. A test sends
 * more than the pipe can hold, so part of the frame stays in the writer, then either alternates
 * draining with flush() until nothing waits, or drops the rest. Closing the read end plays a
 * terminal that has gone.
 */
#include "terminal/frame_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace terminal {
namespace {

class Pipe {
 public:
  Pipe() {
    // With both ends non-blocking, a full pipe makes a write return instead of hanging the test,
    // and drain() stops once the pipe is empty.
    if (::pipe2(fds_, O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    close_read();
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  std::string drain() {
    std::string out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    return out;
  }
  void close_read() {
    if (fds_[0] >= 0) ::close(fds_[0]);
    // The -1 keeps the destructor from closing the same descriptor again after a test has closed
    // it early.
    fds_[0] = -1;
  }

 private:
  int fds_[2];
};

// A frame larger than the terminal takes waits in part; it goes out whole, in order, as the
// terminal drains, and nothing else is queued behind it.
TEST(FrameWriter, BlockedFrameGoesOutWholeAsTheTerminalDrains) {
  Pipe pipe;
  ASSERT_GE(pipe.write_end(), 0);
  const int capacity = ::fcntl(pipe.write_end(), F_GETPIPE_SZ);
  std::string frame;
  // Counting numbers make the pieces differ, so a lost, repeated or swapped part shows up in the
  // final comparison.
  for (int i = 0; frame.size() < std::size_t(capacity) * 3; ++i) frame += std::to_string(i) + ",";
  FrameWriter writer(pipe.write_end());
  writer.send(frame);
  EXPECT_TRUE(writer.blocked());
  std::string received;
  // The limit on rounds turns a writer that never finishes into a failure rather than an endless
  // loop.
  for (int round = 0; round < 100 && writer.blocked(); ++round) {
    received += pipe.drain();
    writer.flush();
  }
  received += pipe.drain();
  EXPECT_FALSE(writer.blocked());
  EXPECT_FALSE(writer.broken());
  EXPECT_EQ(received, frame);

  writer.send("small");
  EXPECT_FALSE(writer.blocked());
  EXPECT_EQ(pipe.drain(), "small");
}

TEST(FrameWriter, DropForgetsTheRestAndAGoneTerminalIsBroken) {
  Pipe pipe;
  FrameWriter writer(pipe.write_end());
  writer.send(std::string(1 << 20, 'x'));
  ASSERT_TRUE(writer.blocked());
  writer.drop();
  EXPECT_FALSE(writer.blocked());

  // Writing to a pipe without a reader raises SIGPIPE, which by default would kill the test
  // process; ignored, the write fails with an error instead.
  const auto old = std::signal(SIGPIPE, SIG_IGN);
  pipe.close_read();
  writer.send("frame");
  EXPECT_TRUE(writer.broken());
  std::signal(SIGPIPE, old);
}

}  // namespace
}  // namespace terminal

// The program live on its CPU thread: every frame handed to the front end as it is published,
// then one call with no frame once the program has ended, so that a front end drawing there and
// sleeping otherwise learns of the end without a timer.
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "common/frame_signal.h"
#include "common/live_pc.h"

namespace frontend {
namespace {

using namespace std::chrono_literals;

TEST(LivePc, HandsOverEveryFrameThenTheEndOnce) {
  std::mutex mutex;
  std::vector<std::uint64_t> frames;
  int ends = 0;
  bool frame_after_end = false;
  const FrameSignal wake;
  std::FILE* null_out = std::fopen("/dev/null", "w");
  ASSERT_NE(null_out, nullptr);
  {
    LivePc live(null_out, nullptr, [&](const pc::Snapshot* frame) {
      const std::lock_guard lock(mutex);
      if (frame) {
        frame_after_end = frame_after_end || ends > 0;
        frames.push_back(frame->frame);
      } else {
        ++ends;
        wake.raise();
      }
    });
    std::this_thread::sleep_for(200ms);
    live.ask_to_end();  // Esc on the menu: the program ends
    pollfd fd{wake.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 5000), 1) << "no word of the end";
    EXPECT_TRUE(live.ended());
    EXPECT_EQ(live.exit_status(), 0);
    wake.clear();
    fd.revents = 0;
    EXPECT_EQ(::poll(&fd, 1, 0), 0) << "still readable once cleared";
  }
  std::fclose(null_out);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(frame_after_end);
  ASSERT_GT(frames.size(), 10u);  // 200 ms and more at 70 frames a second
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i], frames[i - 1] + 1) << "every frame, in order";
  }
}

}  // namespace
}  // namespace frontend

#include "common/key_pacer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = frontend::KeyPacer::Clock;

constexpr pc::Set1Key DOWN_KEY{true, 0x50}, TAB{false, 0x0F};
constexpr auto PERIOD = 20ms;

// What reached the PC: each change with its key and when it came.
struct Delivered {
  pc::Set1Key key;
  bool down;
  Clock::time_point when;
};

class Recorder {
 public:
  frontend::KeyPacer::Deliver deliver() {
    return [this](pc::Set1Key key, bool down) {
      std::lock_guard lock(mutex_);
      got_.push_back({key, down, Clock::now()});
    };
  }
  std::vector<Delivered> got() {
    std::lock_guard lock(mutex_);
    return got_;
  }
  // Waits (a few seconds at most, for a loaded machine) until `n` changes have come.
  std::vector<Delivered> wait_for(std::size_t n) {
    const auto deadline = Clock::now() + 5s;
    while (got().size() < n && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return got();
  }

 private:
  std::mutex mutex_;
  std::vector<Delivered> got_;
};

// The frame edges, as the CPU thread reports them, every PERIOD.
class Edges {
 public:
  explicit Edges(frontend::KeyPacer& pacer)
      : thread_([&pacer](std::stop_token stop) {
          for (std::uint64_t frame = 1; !stop.stop_requested(); ++frame) {
            std::this_thread::sleep_for(PERIOD);
            pacer.frame_edge(frame);
          }
        }) {}

 private:
  std::jthread thread_;
};

TEST(KeyPacer, ATapShorterThanAFrameIsReleasedAfterAFramePeriodAndAnEdge) {
  Recorder r;
  frontend::KeyPacer pacer(r.deliver(), PERIOD);
  pacer.frame_edge(1);
  pacer.key(DOWN_KEY, true);
  pacer.key(DOWN_KEY, false);
  // No edge yet: the release waits even past the period.
  std::this_thread::sleep_for(PERIOD * 2);
  ASSERT_EQ(r.got().size(), 1u);
  EXPECT_TRUE(r.got()[0].down);
  pacer.frame_edge(2);
  const auto got = r.wait_for(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[1].down);
  EXPECT_GE(got[1].when - got[0].when, PERIOD * 2);
}

TEST(KeyPacer, TapsInARowEachGetADownAndAnUpOfAFrameOrMore) {
  Recorder r;
  frontend::KeyPacer pacer(r.deliver(), PERIOD);
  const Edges edges(pacer);
  for (int i = 0; i < 3; ++i) {
    pacer.key(TAB, true);
    pacer.key(TAB, false);
  }
  const auto got = r.wait_for(6);
  ASSERT_EQ(got.size(), 6u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].down, i % 2 == 0) << i;
    if (i > 0) {
      EXPECT_GE(got[i].when - got[i - 1].when, PERIOD) << i;
    }
  }
}

TEST(KeyPacer, AKeyHeldLongerAndItsRepeatsPassAtOnce) {
  Recorder r;
  frontend::KeyPacer pacer(r.deliver(), PERIOD);
  const Edges edges(pacer);
  pacer.key(DOWN_KEY, true);
  pacer.key(DOWN_KEY, true);  // typematic repeats while down
  pacer.key(DOWN_KEY, true);
  EXPECT_EQ(r.got().size(), 3u);
  std::this_thread::sleep_for(PERIOD * 3);
  const auto before = Clock::now();
  pacer.key(DOWN_KEY, false);
  const auto got = r.got();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_FALSE(got[3].down);
  EXPECT_LT(got[3].when - before, PERIOD / 2);
  // Another key is not held back by this one.
  pacer.key(TAB, true);
  EXPECT_EQ(r.got().size(), 5u);
}

}  // namespace

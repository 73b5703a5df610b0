#include "common/key_pacer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr pc::Set1Key DOWN_KEY{true, 0x50}, UP_KEY{true, 0x48}, KP_8{false, 0x48}, ESC{false, 0x01},
    TAB{false, 0x0F};

struct Change {
  pc::Set1Key key;
  bool down;
  friend bool operator==(const Change& a, const Change& b) {
    return a.key.extended == b.key.extended && a.key.make == b.key.make && a.down == b.down;
  }
};
using Changes = std::vector<Change>;

void PrintTo(const Change& c, std::ostream* os) {
  *os << (c.key.extended ? "E0 " : "") << std::hex << int(c.key.make) << (c.down ? " down" : " up");
}

// A pacer whose deliveries are kept; `taken` hands over those since the last call.
class Paced {
 public:
  frontend::KeyPacer pacer{[this](pc::Set1Key key, bool down) { got_.push_back({key, down}); }};
  Changes taken() { return std::exchange(got_, {}); }

 private:
  Changes got_;
};

TEST(KeyPacer, EachChangeWaitsUntilTheProgramHasReadTheLevelBeforeIt) {
  Paced p;
  p.pacer.frame_edge(10);
  p.pacer.key(DOWN_KEY, true);
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, true}})) << "a press goes at once";
  p.pacer.key(DOWN_KEY, false);
  EXPECT_EQ(p.taken(), Changes{});
  EXPECT_FALSE(p.pacer.idle());
  // Given after edge 10, the press may have come just after pass 11 read the keys: pass 12 has
  // surely seen it once edge 12 is reported.
  p.pacer.frame_edge(11);
  EXPECT_EQ(p.taken(), Changes{});
  p.pacer.frame_edge(12);
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, false}}));
  EXPECT_TRUE(p.pacer.idle());
  // Given at edge 12 itself, the release is read by pass 13.
  p.pacer.key(DOWN_KEY, true);
  EXPECT_EQ(p.taken(), Changes{});
  p.pacer.frame_edge(13);
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, true}}));
  // A level that has lasted passes its change at once.
  p.pacer.frame_edge(14);
  p.pacer.frame_edge(15);
  p.pacer.key(DOWN_KEY, false);
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, false}}));
}

TEST(KeyPacer, TapsInARowGoOutOneChangeAnEdgeAndOtherKeysDoNotWait) {
  Paced p;
  p.pacer.frame_edge(3);
  p.pacer.key(KP_8, true);
  p.pacer.key(KP_8, false);
  p.pacer.key(KP_8, true);  // a second tap behind the first
  p.pacer.key(ESC, true);
  EXPECT_EQ(p.taken(), (Changes{{KP_8, true}, {ESC, true}}));
  p.pacer.key(KP_8, false);
  const Changes due[] = {{}, {{KP_8, false}}, {{KP_8, true}}, {{KP_8, false}}, {}};
  for (std::uint64_t frame = 4; frame < 9; ++frame) {
    p.pacer.frame_edge(frame);
    EXPECT_EQ(p.taken(), due[frame - 4]) << "edge " << frame;
  }
  EXPECT_TRUE(p.pacer.idle());
}

TEST(KeyPacer, RepeatsAndReleasesOfKeysThatAreNotDown) {
  Paced p;
  p.pacer.key(TAB, false);  // a release whose press went elsewhere
  p.pacer.repeat(TAB);      // and its repeat
  EXPECT_EQ(p.taken(), Changes{});
  p.pacer.key(DOWN_KEY, true);
  p.pacer.repeat(DOWN_KEY);
  p.pacer.key(DOWN_KEY, true);  // a press of a key that is down repeats too
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, true}, {DOWN_KEY, true}, {DOWN_KEY, true}}));
  // A repeat is no change of level: behind a held-back release it is dropped, not queued.
  p.pacer.key(DOWN_KEY, false);
  p.pacer.repeat(DOWN_KEY);
  p.pacer.key(DOWN_KEY, false);  // a second release
  p.pacer.frame_edge(1);
  p.pacer.frame_edge(2);
  EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, false}}));
  p.pacer.frame_edge(3);
  EXPECT_EQ(p.taken(), Changes{});
  EXPECT_TRUE(p.pacer.idle());
}

TEST(KeyPacer, ReleaseAllLetsGoOfEveryKeyDownOrOnItsWay) {
  Paced p;
  p.pacer.frame_edge(1);
  p.pacer.key(UP_KEY, true);
  p.pacer.key(TAB, true);
  p.pacer.key(TAB, false);
  p.pacer.key(TAB, true);  // held back on its way down
  EXPECT_EQ(p.taken(), (Changes{{UP_KEY, true}, {TAB, true}}));
  p.pacer.release_all();
  p.pacer.frame_edge(2);
  EXPECT_EQ(p.taken(), Changes{});
  p.pacer.frame_edge(3);
  EXPECT_EQ(p.taken(), (Changes{{TAB, false}, {UP_KEY, false}}));
  p.pacer.frame_edge(4);
  EXPECT_EQ(p.taken(), (Changes{{TAB, true}}));
  p.pacer.frame_edge(5);
  EXPECT_EQ(p.taken(), (Changes{{TAB, false}}));
  EXPECT_TRUE(p.pacer.idle());
  p.pacer.release_all();
  EXPECT_EQ(p.taken(), Changes{}) << "nothing is down";
}

TEST(KeyPacer, APressComesUpOnItsOwnAfterItsPasses) {
  struct Case {
    const char* what;
    std::uint64_t given_after;  // the edge reported before the press is given
    bool at_edge;               // given at that edge itself, before the pacer hears of it
    std::uint64_t up_at;        // the edge the key comes up at
  };
  // Given between edges 10 and 11 it may miss pass 11: passes 12 to 15 surely see it, and 4 passes
  // from 12 end at edge 15. Given at edge 10 itself, pass 11 reads it first.
  const Case cases[] = {{"between edges", 10, false, 15}, {"at an edge", 9, true, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paced p;
    p.pacer.frame_edge(c.given_after);
    p.pacer.press(DOWN_KEY, 4);
    EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, true}}));
    EXPECT_TRUE(p.pacer.down(DOWN_KEY));
    EXPECT_FALSE(p.pacer.idle()) << "a press waits to come up";
    for (std::uint64_t edge = c.given_after + 1; edge < c.up_at; ++edge) {
      p.pacer.frame_edge(edge);
      EXPECT_EQ(p.taken(), Changes{}) << "edge " << edge;
    }
    p.pacer.frame_edge(c.up_at);
    EXPECT_EQ(p.taken(), (Changes{{DOWN_KEY, false}}));
    EXPECT_FALSE(p.pacer.down(DOWN_KEY));
    p.pacer.frame_edge(c.up_at + 1);
    EXPECT_TRUE(p.pacer.idle());
  }
}

TEST(KeyPacer, APressLetGoEarlyHeldOnOrBehindARelease) {
  Paced p;
  p.pacer.frame_edge(1);
  // Let go before its passes are over: up as any key, and nothing comes up later.
  p.pacer.press(ESC, 8);
  p.pacer.frame_edge(2);
  p.pacer.frame_edge(3);
  p.pacer.key(ESC, false);
  EXPECT_EQ(p.taken(), (Changes{{ESC, true}, {ESC, false}}));
  // Pressed down again while it lasts: a hold, up only when let go.
  p.pacer.frame_edge(5);
  p.pacer.press(TAB, 2);
  p.pacer.key(TAB, true);
  for (std::uint64_t edge = 6; edge < 12; ++edge) p.pacer.frame_edge(edge);
  EXPECT_EQ(p.taken(), (Changes{{TAB, true}, {TAB, true}}));
  EXPECT_TRUE(p.pacer.idle());
  p.pacer.press(TAB, 2);  // down already: nothing
  p.pacer.key(TAB, false);
  EXPECT_EQ(p.taken(), (Changes{{TAB, false}}));
  // Behind a release the program has not read yet, the press waits, and its passes count from
  // the edge it goes down at.
  p.pacer.press(TAB, 2);
  EXPECT_EQ(p.taken(), Changes{});
  EXPECT_TRUE(p.pacer.down(TAB));
  p.pacer.frame_edge(12);
  p.pacer.frame_edge(13);
  EXPECT_EQ(p.taken(), (Changes{{TAB, true}}));
  p.pacer.frame_edge(14);
  EXPECT_EQ(p.taken(), Changes{}) << "pass 14 reads it first, pass 15 is its second";
  p.pacer.frame_edge(15);
  EXPECT_EQ(p.taken(), (Changes{{TAB, false}}));
}

// The window's case: keys given on the front end's thread while the CPU thread reports the edges.
// Every tap reaches the PC, in order, one delivery at a time.
TEST(KeyPacer, KeysFromOneThreadEdgesFromAnother) {
  constexpr int TAPS = 200;
  Changes got;  // written only inside deliveries, which the pacer makes one at a time
  frontend::KeyPacer pacer([&got](pc::Set1Key key, bool down) { got.push_back({key, down}); });
  std::jthread edges([&pacer](std::stop_token stop) {
    for (std::uint64_t frame = 1; !stop.stop_requested(); ++frame) {
      pacer.frame_edge(frame);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < TAPS; ++i) {
    pacer.key(TAB, true);
    pacer.key(TAB, false);
    pacer.repeat(ESC);  // never down: nothing
  }
  while (!pacer.idle()) std::this_thread::yield();
  edges.request_stop();
  edges.join();
  ASSERT_EQ(got.size(), std::size_t(2 * TAPS));
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], (Change{TAB, i % 2 == 0})) << i;
}

}  // namespace

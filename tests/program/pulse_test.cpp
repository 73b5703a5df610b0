// The selection bar's colour, DAC entry 2, as the trace and the pictures show it frame by frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session.h"

namespace {

using testing_support::run_program;

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour the n-th pulse step writes (steps counted from 1, one per menu pass), if any: the
// first fall from 47 down to 0, the step that ends it, and from step 49 on a cycle of 131 steps:
// the turn to rising, 63 rises, the end of the rise, the turn to falling, 63 falls, the end of
// the fall and the idle step that resets the phase.
std::optional<Rgb> step_colour(int n) {
  if (n <= 47) return Rgb{0, 47 - n, 48 - n};
  if (n == 48) return std::nullopt;
  const int k = (n - 49) % 131;
  if (k >= 1 && k <= 63) return Rgb{0, k, k - 1};
  if (k >= 66 && k <= 128) return Rgb{0, 128 - k, 129 - k};
  return std::nullopt;
}

// The level after step n.
int step_level(int n) {
  if (n <= 47) return 47 - n;
  const int k = (n - 49) % 131;
  if (k == 0) return 0;
  if (k <= 65) return k < 63 ? k : 63;
  if (k <= 128) return 128 - k;
  return 0;
}

// The program starts inside frame 0's retrace; show_screen waits for frame 1, the first pass
// for frame 2.
constexpr std::uint64_t FIRST_PASS = 2;

TEST(Pulse, WritesTheRampFromItsInitialStateAndRepeatsEvery131Steps) {
  const int steps = 48 + 3 * 131 + 5;
  const auto run = run_program("wait " + std::to_string(FIRST_PASS + steps) + ", tap esc", 4);
  const auto writes = run.colour2_writes();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.front().frame, FIRST_PASS);
  // Before the first pass entry 2 keeps the mode's green; the bar is already on entry 0.
  EXPECT_TRUE(testing_support::colour2_is(run.picture(FIRST_PASS - 1), 0, 42, 0));
  EXPECT_EQ(testing_support::bar_entry(run.picture(FIRST_PASS - 1)), 0);

  std::size_t w = 0;
  for (int n = 1; n <= steps; ++n) {
    const std::uint64_t frame = FIRST_PASS + std::uint64_t(n) - 1;
    const auto want = step_colour(n);
    SCOPED_TRACE("step " + std::to_string(n));
    if (!want) {
      EXPECT_TRUE(w == writes.size() || writes[w].frame != frame) << "a write in an idle step";
      continue;
    }
    ASSERT_LT(w, writes.size());
    EXPECT_EQ(writes[w].frame, frame);
    EXPECT_EQ((Rgb{writes[w].r, writes[w].g, writes[w].b}), *want);
    ++w;
  }
  // Spot checks against the published table.
  EXPECT_EQ(step_colour(1), (Rgb{0, 46, 47}));
  EXPECT_EQ(step_colour(47), (Rgb{0, 0, 1}));
  EXPECT_EQ(step_colour(50), (Rgb{0, 1, 0}));
  EXPECT_EQ(step_colour(112), (Rgb{0, 63, 62}));
  EXPECT_EQ(step_colour(115), (Rgb{0, 62, 63}));
  EXPECT_EQ(step_colour(181), step_colour(50));
}

// A page opened at pulse step k: Enter held a while on the menu, the page shown, closed with Esc.
// Nothing moves the pulse meanwhile; on return the bar is red at the stored level for as many
// frames as the pulse needs to write again, and the ramp continues from step k + 1.
struct VisitCase {
  const char* name;
  int step;        // the pulse step of the pass that reads Enter
  int red_frames;  // frames the rebuilt menu shows the red bar
};

class PulseAcrossVisit : public ::testing::TestWithParam<VisitCase> {};

TEST_P(PulseAcrossVisit, StandsStillAndShowsRedOnReturn) {
  const VisitCase& c = GetParam();
  const std::uint64_t enter_pass = FIRST_PASS + std::uint64_t(c.step) - 1;
  const std::uint64_t enter_release = enter_pass + 20;  // Enter held for 20 frames
  const std::uint64_t esc_release = enter_release + 60;
  const std::string script = "wait " + std::to_string(enter_pass - 1) + ", press enter, wait " +
                             std::to_string(enter_release - enter_pass + 1) +
                             ", release enter, wait " +
                             std::to_string(esc_release - enter_release - 1) +
                             ", press esc, wait 1, release esc, wait 200, tap esc";
  const auto run = run_program(script, esc_release + 200);
  const auto writes = run.colour2_writes();

  // Up to and including the pass that read Enter, the ramp as from the start.
  std::size_t w = 0;
  for (; w < writes.size() && writes[w].frame <= enter_pass; ++w) {
  }
  ASSERT_LT(w + 1, writes.size());
  // The page's green, at the frame after Enter's release, then the red of the return.
  EXPECT_EQ(writes[w].frame, enter_release + 1);
  EXPECT_EQ((Rgb{writes[w].r, writes[w].g, writes[w].b}), (Rgb{0, 42, 0}));
  EXPECT_EQ(writes[w + 1].frame, esc_release);
  const int level = step_level(c.step);
  EXPECT_EQ((Rgb{writes[w + 1].r, writes[w + 1].g, writes[w + 1].b}), (Rgb{level, 0, 0}));
  // The menu is rebuilt at esc_release + 2; its first pass, at + 3, makes step k + 1.
  std::size_t next = w + 2;
  for (int n = c.step + 1; n < c.step + 140; ++n) {
    const auto want = step_colour(n);
    if (!want) continue;
    ASSERT_LT(next, writes.size());
    EXPECT_EQ(writes[next].frame, esc_release + 3 + std::uint64_t(n - c.step - 1)) << n;
    EXPECT_EQ((Rgb{writes[next].r, writes[next].g, writes[next].b}), *want) << n;
    ++next;
  }
  int red = 0;
  for (std::uint64_t f = esc_release + 2; f < esc_release + 12; ++f) {
    const auto& p = run.picture(f);
    if (testing_support::shows_menu(p) && testing_support::colour2_is(p, level, 0, 0)) ++red;
  }
  EXPECT_EQ(red, c.red_frames);
  EXPECT_EQ(testing_support::bar_entry(run.picture(esc_release + 2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Visits, PulseAcrossVisit,
                         ::testing::Values(VisitCase{"falling", 20, 1}, VisitCase{"rising", 60, 1},
                                           VisitCase{"reached_top", 112, 3},
                                           VisitCase{"reached_bottom", 47, 3},
                                           VisitCase{"idle_after_a_fall", 179, 2}),
                         [](const auto& visit) { return std::string(visit.param.name); });

}  // namespace

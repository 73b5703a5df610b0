#include "render/scale.h"

#include <gtest/gtest.h>

namespace {

using render::Picture;
using render::Rect;

TEST(Fit43, LetterboxesAndPillarboxesCentred) {
  EXPECT_EQ(render::fit_4_3(720, 540), (Rect{0, 0, 720, 540}));
  EXPECT_EQ(render::fit_4_3(1920, 1080), (Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(render::fit_4_3(800, 1000), (Rect{0, 200, 800, 600}));
  EXPECT_EQ(render::fit_4_3(0, 100), (Rect{}));
}

TEST(SharpScale, WholeFactorsAreNearestNeighbour) {
  Picture src(3, 2);
  src.pixels = {0x000000, 0xFFFFFF, 0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
  const Picture out = render::sharp_scale(src, 9, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_EQ(out.at(x, y), src.at(x / 3, y / 2)) << x << "," << y;
  }
}

TEST(SharpScale, BlendsOnlyAtTheSeamsBetweenWholeBlocks) {
  // 400 rows to 1080: rows doubled to 800, then stretched 1.35 times. Every output row is either
  // one source row or a blend of two neighbours, and rows far from a seam are pure.
  Picture src(1, 400);
  for (int y = 0; y < 400; ++y) src.pixels[std::size_t(y)] = (y % 2) ? 0xFFFFFFu : 0u;
  const Picture out = render::sharp_scale(src, 1, 1080);
  int pure = 0;
  for (int y = 0; y < 1080; ++y) {
    const std::uint32_t p = out.at(0, y);
    const std::uint32_t grey = p & 0xFF;
    EXPECT_EQ(p, grey * 0x010101u) << y;  // a grey: a mix of black and white only
    if (p == 0 || p == 0xFFFFFF) ++pure;
  }
  // Each source row covers 2.7 output rows, so at least 1080 - 2 * 400 rows are unblended.
  EXPECT_GE(pure, 1080 - 2 * 400);
  // The first and last rows are their source rows exactly.
  EXPECT_EQ(out.at(0, 0), 0u);
  EXPECT_EQ(out.at(0, 1079), 0xFFFFFFu);
}

// A picture changed in one area and scaled again only where that area reaches matches the new
// picture scaled whole, for enlargements and reductions, whole factors or not.
TEST(SharpScaler, RescalingWhatAnAreaReachesMatchesScalingWhole) {
  Picture before(720, 400), after(720, 400);
  for (std::size_t i = 0; i < before.pixels.size(); ++i) {
    before.pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
  }
  const Rect changed{181, 163, 27, 16};
  after = before;
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    for (int x = changed.x; x < changed.x + changed.w; ++x) {
      after.pixels[std::size_t(y) * 720 + std::size_t(x)] ^= 0x808080;
    }
  }
  struct Size {
    int w, h;
  };
  for (const Size s :
       {Size{1440, 1080}, Size{720, 540}, Size{1000, 750}, Size{480, 360}, Size{2160, 1620}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const render::SharpScaler scaler(720, 400, s.w, s.h);
    Picture out = render::sharp_scale(before, s.w, s.h);
    const Rect reach = scaler.reach(changed);
    EXPECT_GT(reach.w, 0);
    EXPECT_LT(reach.w, s.w);
    scaler.scale(after, reach, out.pixels.data(), std::size_t(s.w));
    EXPECT_TRUE(out == render::sharp_scale(after, s.w, s.h));
  }
}

}  // namespace

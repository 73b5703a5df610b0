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

}  // namespace

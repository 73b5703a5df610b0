#include "render/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/damage.h"
#include "support/collect_rows.h"

namespace {

using render::Picture;
using render::Rect;

// Sharp scaling written out one pixel at a time: each destination pixel blends its two taps
// across, then its two rows down, as the definition reads.
Picture scaled_pixel_by_pixel(const Picture& src, int dst_w, int dst_h,
                              render::SharpScaler::Rate rate) {
  const render::SharpAxis across(src.width, rate.from_w, rate.to_w);
  const render::SharpAxis down(src.height, rate.from_h, rate.to_h);
  auto blend = [](std::uint32_t p, std::uint32_t q, int w) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const std::uint32_t a = p >> shift & 0xFF, b = q >> shift & 0xFF;
      out |= ((a * std::uint32_t(256 - w) + b * std::uint32_t(w) + 128) >> 8) << shift;
    }
    return out;
  };
  std::vector<render::ScaleTap> xs;
  for (int x = 0; x < dst_w; ++x) xs.push_back(across.tap(x));
  auto across_at = [&](int x, int sy) {
    const render::ScaleTap t = xs[std::size_t(x)];
    return blend(src.at(t.a, sy), src.at(t.b, sy), t.weight);
  };
  Picture out(dst_w, dst_h);
  for (int y = 0; y < dst_h; ++y) {
    const render::ScaleTap t = down.tap(y);
    for (int x = 0; x < dst_w; ++x) {
      out.pixels[std::size_t(y) * std::size_t(dst_w) + std::size_t(x)] =
          blend(across_at(x, t.a), across_at(x, t.b), t.weight);
    }
  }
  return out;
}

// Random colours, with runs of equal rows (as the rows of a glyph) and equal neighbours across.
Picture test_picture(int w, int h) {
  Picture p(w, h);
  std::uint32_t seed = 1997;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const bool repeat_row = y > 0 && (y / 3) % 2 == 0;
      const bool repeat_left = x > 0 && (seed >> 28) < 6;
      std::uint32_t& px = p.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      px = repeat_row ? p.at(x, y - 1) : repeat_left ? p.at(x - 1, y) : (seed >> 8) & 0xFFFFFF;
    }
  }
  return p;
}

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

// Every way the scaler takes a row (the source as it is, each pixel repeated, blended seams with
// a window of neighbours or without) and every width of source, against the definition, whole
// and in areas that start and end anywhere.
TEST(SharpScaler, EveryPixelIsTheDefinitions) {
  struct Case {
    int src_w, src_h, dst_w, dst_h;
  };
  for (const Case c : {Case{720, 400, 1440, 1080}, Case{640, 400, 1440, 1080},
                       Case{720, 400, 720, 540}, Case{720, 400, 480, 360},
                       Case{720, 400, 1447, 1083}, Case{37, 11, 111, 41}, Case{3, 2, 9, 4}}) {
    SCOPED_TRACE(std::to_string(c.src_w) + "x" + std::to_string(c.src_h) + " to " +
                 std::to_string(c.dst_w) + "x" + std::to_string(c.dst_h));
    const Picture src = test_picture(c.src_w, c.src_h);
    const Picture want =
        scaled_pixel_by_pixel(src, c.dst_w, c.dst_h, {c.src_w, c.src_h, c.dst_w, c.dst_h});
    EXPECT_TRUE(render::sharp_scale(src, c.dst_w, c.dst_h) == want);
    const render::SharpScaler scaler(c.src_w, c.src_h, c.dst_w, c.dst_h);
    for (const Rect area : {Rect{1, 1, c.dst_w - 3, c.dst_h - 2}, Rect{c.dst_w / 3, 5, 13, 7},
                            Rect{c.dst_w - 9, c.dst_h - 3, 9, 3}}) {
      Picture out(c.dst_w, c.dst_h);
      scaler.scale(src, area, out.pixels.data(), std::size_t(c.dst_w));
      for (int y = 0; y < c.dst_h; ++y) {
        for (int x = 0; x < c.dst_w; ++x) {
          const bool inside =
              x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
          ASSERT_EQ(out.at(x, y), inside ? want.at(x, y) : 0u) << x << "," << y;
        }
      }
    }
  }
}

// Rows in, rows out: a source that hands out one row at a time and checks they are asked for
// from the top down.
class OneRowAtATime : public render::RowSource {
 public:
  explicit OneRowAtATime(const Picture& p) : picture_(p) {}
  int width() const override { return picture_.width; }
  int height() const override { return picture_.height; }
  const std::uint32_t* row(int y) override {
    if (y < last_) {
      EXPECT_EQ(y, 0) << "row " << y << " after row " << last_;
    }
    last_ = y;
    row_.assign(
        picture_.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width())),
        picture_.pixels.begin() + std::ptrdiff_t(std::size_t(y + 1) * std::size_t(width())));
    return row_.data();
  }

 private:
  const Picture& picture_;
  std::vector<std::uint32_t> row_;
  int last_ = -1;
};

TEST(SharpScaledRows, ScaleATallSourceRowByRowAsTheWholePictureScales) {
  const Picture tall = test_picture(720, 1000);
  for (const render::SharpScaler::Rate rate : {render::SharpScaler::Rate{720, 400, 1440, 1080},
                                               {720, 400, 720, 540},
                                               {640, 400, 1440, 1080},
                                               {720, 400, 480, 360}}) {
    SCOPED_TRACE(std::to_string(rate.to_w) + "x" + std::to_string(rate.to_h));
    OneRowAtATime source(tall);
    render::SharpScaledRows rows(source, rate);
    const Picture want =
        render::sharp_scale_at(tall, rate.from_w, rate.from_h, rate.to_w, rate.to_h);
    EXPECT_TRUE(support::collect(rows) == want);
    // A second pass starts again from the top.
    EXPECT_TRUE(support::collect(rows) == want);
  }
}

// A picture that changed as a whole (moved up by half a row, as a scroll step moves it) and was
// scaled again only in the rows that differ matches the new picture scaled whole.
TEST(SharpScaler, RescalingTheChangedRowsMatchesScalingWhole) {
  Picture before = test_picture(720, 400);
  // Blank bands, as between paragraphs, stay blank when the picture moves.
  for (int y = 100; y < 180; ++y) {
    std::fill_n(before.pixels.begin() + std::ptrdiff_t(y * 720), 720, 0u);
  }
  Picture after = before;
  std::copy(before.pixels.begin() + 8 * 720, before.pixels.end(), after.pixels.begin());
  const std::vector<Rect> rows = render::changed_rows(before, after);
  ASSERT_FALSE(rows.empty());
  int unchanged = 400;
  for (const Rect& r : rows) {
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 720);
    unchanged -= r.h;
  }
  EXPECT_GE(unchanged, 80 - 8);
  for (const int h : {1080, 540}) {
    const render::SharpScaler scaler(720, 400, h * 4 / 3, h);
    Picture out = render::sharp_scale(before, h * 4 / 3, h);
    for (const Rect& r : rows) scaler.scale(after, scaler.reach(r), out.pixels.data(), out.width);
    EXPECT_TRUE(out == render::sharp_scale(after, h * 4 / 3, h)) << h;
  }
}

TEST(ChangedRows, AreTheRunsOfRowsThatDiffer) {
  Picture a(5, 6), b(5, 6);
  b.pixels[5 * 1 + 4] = 1;  // row 1
  b.pixels[5 * 2 + 0] = 1;  // row 2
  b.pixels[5 * 5 + 2] = 1;  // row 5
  EXPECT_EQ(render::changed_rows(a, b), (std::vector<Rect>{{0, 1, 5, 2}, {0, 5, 5, 1}}));
  EXPECT_TRUE(render::changed_rows(a, a).empty());
  // Pictures of two sizes: all of the new one.
  EXPECT_EQ(render::changed_rows(Picture(5, 5), b), (std::vector<Rect>{{0, 0, 5, 6}}));
}

}  // namespace

// The picture's true shape and its sharp scaling. A CRT showed mode 3's 400 lines on a 4:3 tube,
// so the 720x400 frame fills a 4:3 area and its pixels are 1.35 times as tall as wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/picture.h"
#include "render/rows.h"

namespace render {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle inside an area of w x h, centred (letterboxed or pillarboxed).
Rect fit_4_3(int w, int h);

// Sharp scaling: first by the largest whole factor per axis that fits (nearest neighbour), then
// the rest of the way linearly. Every source pixel stays a block of equal size and only the
// seams between blocks are blended, so text neither smears nor shows uneven rows.
struct WholeFactors {
  int x = 1, y = 1;
};
WholeFactors whole_factors(int src_w, int src_h, int dst_w, int dst_h);

Picture sharp_scale(const Picture& src, int dst_w, int dst_h);

// Sharp scaling at the rate that takes a picture of from_w x from_h to to_w x to_h, for a picture
// of any size: a tall image comes out row for row as a screenful of it would, its size times the
// rate, rounded.
Picture sharp_scale_at(const Picture& src, int from_w, int from_h, int to_w, int to_h);

// The top `height` scanlines of `rows` shrunk to w x h (no larger than they are), each pixel the
// average of the source pixels it covers: for thumbnails, where a picture is made small.
Picture shrink(RowSource& rows, int height, int w, int h);

// For each destination position along one axis: the two source pixels to blend and the weight
// of the second, 0-256.
struct ScaleTap {
  int a, b;
  int weight;
};

// One axis of sharp scaling at the rate that takes `from` pixels to `to`, for a source of `src`
// pixels: the source is first enlarged by the whole factor of the rate by repetition, then
// sampled linearly at pixel centres.
class SharpAxis {
 public:
  SharpAxis(int src, int from, int to);
  ScaleTap tap(int i) const;

 private:
  int src_, factor_, from_, to_;
};

// One row scaled across: the horizontal half of sharp scaling, from src_w pixels to dst_w.
class RowScaler {
 public:
  RowScaler() = default;
  RowScaler(int src_w, int dst_w, int from_w, int to_w);
  int width() const { return int(taps_.size()); }
  const std::vector<ScaleTap>& taps() const { return taps_; }
  // Destination pixels [x0, x1) of the source row `src` into out[0, x1 - x0).
  void scale(const std::uint32_t* src, int x0, int x1, std::uint32_t* out) const;
  // The source pixels that destination pixels [x0, x1) are made of: [first, last).
  std::pair<int, int> source_of(int x0, int x1) const;

 private:
  enum class Kind { copy, repeat, blend };
  Kind kind_ = Kind::copy;
  int factor_ = 1;  // repeat: each source pixel becomes this many destination pixels
  std::vector<ScaleTap> taps_;
  // blend: the taps as the loops read them, each in an array of its own; the weight twice over
  // in each word, once for each 16-bit lane of a pair of channels.
  std::vector<std::int32_t> a_, b_;
  std::vector<std::uint32_t> weights_;
  int src_w_ = 0;
  bool windowed_ = false;  // the source pixels of 8 neighbours lie within 8 of the first's
};

// The same scaling one area at a time, into pixels a caller owns (a window's surface), so that
// only what changed is scaled again. Every pixel it writes equals sharp_scale's.
class SharpScaler {
 public:
  SharpScaler(int src_w, int src_h, int dst_w, int dst_h);
  // Scaling at the rate that takes from_w x from_h to to_w x to_h, for a source of any size.
  struct Rate {
    int from_w, from_h, to_w, to_h;
  };
  SharpScaler(int src_w, int src_h, int dst_w, int dst_h, const Rate& rate);
  int width() const { return dst_w_; }
  int height() const { return dst_h_; }

  // The destination pixels that the source pixels in `src_area` reach (blended seams included).
  Rect reach(const Rect& src_area) const;
  // Writes destination pixels `dst_area` from `src`. `dst` is the destination's pixel (0, 0),
  // `pitch` the words from one of its rows to the next.
  void scale(const Picture& src, const Rect& dst_area, std::uint32_t* dst, std::size_t pitch) const;

  using Tap = ScaleTap;

 private:
  // The destination positions along one axis that each source position reaches.
  struct Span {
    int first = -1, last = -1;
  };

  int src_w_, src_h_, dst_w_, dst_h_;
  RowScaler across_;
  std::vector<Tap> ys_;
  std::vector<Span> x_reach_, y_reach_;
  // The two source rows scale() blends, scaled across: kept between calls, so a scaler is used
  // by one thread at a time.
  mutable std::vector<std::uint32_t> upper_, lower_;
};

// A source of any height scaled sharply at a rate, a row at a time, as sharp_scale_at scales a
// picture: it holds two source rows scaled across and one row of its own.
class SharpScaledRows final : public RowSource {
 public:
  SharpScaledRows(RowSource& src, const SharpScaler::Rate& rate);
  int width() const override { return dst_w_; }
  int height() const override { return dst_h_; }
  const std::uint32_t* row(int y) override;

 private:
  // Source row `sy` scaled across, in one of the two held rows other than that of row `keep`.
  std::vector<std::uint32_t>& held(int sy, int keep);

  RowSource& src_;
  int dst_w_ = 0, dst_h_ = 0;
  RowScaler across_;
  SharpAxis down_;
  std::vector<std::uint32_t> rows_[2], out_;
  int held_row_[2] = {-1, -1};
};

}  // namespace render

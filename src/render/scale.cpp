#include "render/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

Rect fit_4_3(int w, int h) {
  Rect r;
  if (w <= 0 || h <= 0) return r;
  if (std::int64_t(w) * 3 > std::int64_t(h) * 4) {
    r.h = h;
    r.w = int(std::int64_t(h) * 4 / 3);
  } else {
    r.w = w;
    r.h = int(std::int64_t(w) * 3 / 4);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

WholeFactors whole_factors(int src_w, int src_h, int dst_w, int dst_h) {
  return {std::max(1, dst_w / std::max(1, src_w)), std::max(1, dst_h / std::max(1, src_h))};
}

namespace {

using Tap = SharpScaler::Tap;

// The source is first enlarged `factor` times by repetition; the destination samples that
// enlarged line linearly at pixel centres, `span_dst` destination pixels to every `span_src`
// source pixels.
std::vector<Tap> taps(int src, int factor, int dst, int span_src, int span_dst) {
  std::vector<Tap> out(std::size_t(std::max(0, dst)));
  const int big = src * factor;
  const int span_big = span_src * factor;
  for (int i = 0; i < dst; ++i) {
    const double u = std::clamp((i + 0.5) * span_big / span_dst - 0.5, 0.0, double(big - 1));
    const int u0 = int(std::floor(u));
    const int u1 = std::min(u0 + 1, big - 1);
    out[std::size_t(i)] = {u0 / factor, u1 / factor, int(std::lround((u - u0) * 256))};
  }
  return out;
}

// Red and blue blended in one word and green in another: each channel's sum stays below 2^16
// (255 * 256 + 128), so the lanes never carry into each other and every channel rounds exactly
// as (a * (256 - w) + b * w + 128) >> 8.
inline std::uint32_t blend(std::uint32_t p, std::uint32_t q, int w) {
  const std::uint32_t wq = std::uint32_t(w), wp = 256 - wq;
  const std::uint32_t rb = ((p & 0xFF00FFu) * wp + (q & 0xFF00FFu) * wq + 0x800080u) >> 8;
  const std::uint32_t g = ((p & 0xFF00u) * wp + (q & 0xFF00u) * wq + 0x8000u) >> 8;
  return (rb & 0xFF00FFu) | (g & 0xFF00u);
}

template <typename SpanT>
std::vector<SpanT> reaches(const std::vector<Tap>& taps, int src) {
  std::vector<SpanT> out(std::size_t(std::max(0, src)));
  for (int i = 0; i < int(taps.size()); ++i) {
    for (int s : {taps[std::size_t(i)].a, taps[std::size_t(i)].b}) {
      SpanT& r = out[std::size_t(s)];
      if (r.first < 0) r.first = i;
      r.last = i;
    }
  }
  return out;
}

}  // namespace

SharpScaler::SharpScaler(int src_w, int src_h, int dst_w, int dst_h)
    : SharpScaler(src_w, src_h, dst_w, dst_h, {src_w, src_h, dst_w, dst_h}) {}

SharpScaler::SharpScaler(int src_w, int src_h, int dst_w, int dst_h, const Rate& rate)
    : src_w_(std::max(0, src_w)),
      src_h_(std::max(0, src_h)),
      dst_w_(std::max(0, dst_w)),
      dst_h_(std::max(0, dst_h)) {
  if (src_w_ == 0 || src_h_ == 0 || dst_w_ == 0 || dst_h_ == 0 || rate.from_w <= 0 ||
      rate.from_h <= 0 || rate.to_w <= 0 || rate.to_h <= 0) {
    dst_w_ = dst_h_ = 0;
    return;
  }
  const WholeFactors k = whole_factors(rate.from_w, rate.from_h, rate.to_w, rate.to_h);
  xs_ = taps(src_w_, k.x, dst_w_, rate.from_w, rate.to_w);
  ys_ = taps(src_h_, k.y, dst_h_, rate.from_h, rate.to_h);
  x_reach_ = reaches<Span>(xs_, src_w_);
  y_reach_ = reaches<Span>(ys_, src_h_);
}

Rect SharpScaler::reach(const Rect& src_area) const {
  auto along = [](const std::vector<Span>& spans, int from, int to, int& first, int& last) {
    first = -1;
    last = -1;
    for (int s = std::max(0, from); s < std::min(to, int(spans.size())); ++s) {
      const Span r = spans[std::size_t(s)];
      if (r.first < 0) continue;
      if (first < 0 || r.first < first) first = r.first;
      last = std::max(last, r.last);
    }
  };
  int x0, x1, y0, y1;
  along(x_reach_, src_area.x, src_area.x + src_area.w, x0, x1);
  along(y_reach_, src_area.y, src_area.y + src_area.h, y0, y1);
  if (x0 < 0 || y0 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void SharpScaler::scale(const Picture& src, const Rect& dst_area, std::uint32_t* dst,
                        std::size_t pitch) const {
  const int x0 = std::max(0, dst_area.x), x1 = std::min(dst_w_, dst_area.x + dst_area.w);
  const int y0 = std::max(0, dst_area.y), y1 = std::min(dst_h_, dst_area.y + dst_area.h);
  if (x1 <= x0 || y1 <= y0 || src.width != src_w_ || src.height != src_h_) return;
  const std::size_t w = std::size_t(x1 - x0);
  // Source rows scaled across, the two a destination row blends; reused while they last.
  std::vector<std::uint32_t>& upper = upper_;
  std::vector<std::uint32_t>& lower = lower_;
  upper.resize(w);
  lower.resize(w);
  int upper_row = -1, lower_row = -1;
  // Same width, no blending across: each row is the source row as it is.
  const bool same_width = src_w_ == dst_w_;
  auto across = [&](int sy, std::vector<std::uint32_t>& out) {
    const std::uint32_t* row = src.pixels.data() + std::size_t(sy) * std::size_t(src_w_);
    if (same_width) {
      std::copy(row + x0, row + x1, out.begin());
      return;
    }
    for (int x = x0; x < x1; ++x) {
      const Tap t = xs_[std::size_t(x)];
      out[std::size_t(x - x0)] = t.weight == 0 ? row[t.a] : blend(row[t.a], row[t.b], t.weight);
    }
  };
  for (int y = y0; y < y1; ++y) {
    const Tap t = ys_[std::size_t(y)];
    if (upper_row != t.a) {
      if (lower_row == t.a) {
        std::swap(upper, lower);
        std::swap(upper_row, lower_row);
      } else {
        across(t.a, upper);
        upper_row = t.a;
      }
    }
    std::uint32_t* out = dst + std::size_t(y) * pitch + std::size_t(x0);
    if (t.weight == 0 || t.b == t.a) {
      std::copy(upper.begin(), upper.end(), out);
      continue;
    }
    if (lower_row != t.b) {
      across(t.b, lower);
      lower_row = t.b;
    }
    for (std::size_t x = 0; x < w; ++x) out[x] = blend(upper[x], lower[x], t.weight);
  }
}

Picture sharp_scale(const Picture& src, int dst_w, int dst_h) {
  return sharp_scale_at(src, src.width, src.height, dst_w, dst_h);
}

Picture sharp_scale_at(const Picture& src, int from_w, int from_h, int to_w, int to_h) {
  if (src.width <= 0 || src.height <= 0 || from_w <= 0 || from_h <= 0 || to_w <= 0 || to_h <= 0) {
    return Picture(std::max(0, to_w), std::max(0, to_h));
  }
  const int dst_w = int((std::int64_t(src.width) * to_w + from_w / 2) / from_w);
  const int dst_h = int((std::int64_t(src.height) * to_h + from_h / 2) / from_h);
  Picture out(dst_w, dst_h);
  const SharpScaler scaler(src.width, src.height, dst_w, dst_h, {from_w, from_h, to_w, to_h});
  scaler.scale(src, {0, 0, scaler.width(), scaler.height()}, out.pixels.data(),
               std::size_t(std::max(0, dst_w)));
  return out;
}

}  // namespace render

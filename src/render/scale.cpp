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

// For each destination position along one axis: the two source pixels to blend and the weight
// of the second, 0-256. The source is first enlarged `factor` times by repetition; the
// destination samples that enlarged line linearly at pixel centres, `span_dst` destination pixels
// to every `span_src` source pixels.
struct Tap {
  int a, b;
  int weight;
};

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

inline std::uint32_t blend(std::uint32_t p, std::uint32_t q, int w) {
  if (w == 0 || p == q) return p;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = int(p >> shift & 0xFF), b = int(q >> shift & 0xFF);
    out |= std::uint32_t((a * (256 - w) + b * w + 128) >> 8) << shift;
  }
  return out;
}

}  // namespace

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
  const WholeFactors k = whole_factors(from_w, from_h, to_w, to_h);
  const std::vector<Tap> xs = taps(src.width, k.x, dst_w, from_w, to_w);
  const std::vector<Tap> ys = taps(src.height, k.y, dst_h, from_h, to_h);
  // A destination line blends two source lines, each first scaled across; neighbouring
  // destination lines mostly share theirs, so each source line is scaled across once.
  std::vector<std::uint32_t> buffers[2] = {std::vector<std::uint32_t>(std::size_t(dst_w)),
                                           std::vector<std::uint32_t>(std::size_t(dst_w))};
  int held[2] = {-1, -1};  // the source line each buffer holds
  auto across = [&](int sy) -> const std::uint32_t* {
    for (int i = 0; i < 2; ++i) {
      if (held[i] == sy) return buffers[i].data();
    }
    // Replace the line the next destination line cannot need: the lower-numbered one.
    const int i = held[0] < held[1] ? 0 : 1;
    held[i] = sy;
    std::uint32_t* line = buffers[i].data();
    for (int x = 0; x < dst_w; ++x) {
      const Tap tx = xs[std::size_t(x)];
      line[x] = blend(src.at(tx.a, sy), src.at(tx.b, sy), tx.weight);
    }
    return line;
  };
  for (int y = 0; y < dst_h; ++y) {
    const Tap ty = ys[std::size_t(y)];
    std::uint32_t* row = out.pixels.data() + std::size_t(y) * std::size_t(dst_w);
    if (ty.weight == 0 || ty.a == ty.b) {
      const std::uint32_t* top = across(ty.a);
      std::copy(top, top + dst_w, row);
      continue;
    }
    const std::uint32_t* top = across(ty.a);
    const std::uint32_t* bottom = across(ty.b);
    for (int x = 0; x < dst_w; ++x) row[x] = blend(top[x], bottom[x], ty.weight);
  }
  return out;
}

}  // namespace render

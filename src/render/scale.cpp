#include "render/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Red and blue blended in one word and green in another: each channel's sum stays below 2^16
// (255 * 256 + 128), so the lanes never carry into each other and every channel rounds exactly
// as (a * (256 - w) + b * w + 128) >> 8.
inline std::uint32_t blend(std::uint32_t p, std::uint32_t q, int w) {
  const std::uint32_t wq = std::uint32_t(w), wp = 256 - wq;
  const std::uint32_t rb = ((p & 0xFF00FFu) * wp + (q & 0xFF00FFu) * wq + 0x800080u) >> 8;
  const std::uint32_t g = ((p & 0xFF00u) * wp + (q & 0xFF00u) * wq + 0x8000u) >> 8;
  return (rb & 0xFF00FFu) | (g & 0xFF00u);
}

// The column taps as the blending loops read them: the two source pixels of each destination
// pixel, and its weight twice over in one word, the 16-bit lanes that two channels take.
struct ColumnTaps {
  const std::int32_t* a;
  const std::int32_t* b;
  const std::uint32_t* weights;
  // Whether the source pixels of any 8 neighbouring destination pixels lie within 8 from the
  // first's, so that one load and a permutation fetch them.
  bool windowed;
  int src_w;
};

#if defined(__SSE2__)
inline __m128i load4(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four pixels at once, every channel in a 16-bit lane of its own: the same sum, below 2^16, the
// same rounding, so each pixel is blend()'s. `wq` holds each pixel's weight in both halves of its
// word.
inline __m128i blend4(__m128i p, __m128i q, __m128i wq) {
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
  const __m128i wq_lo = _mm_unpacklo_epi32(wq, wq), wq_hi = _mm_unpackhi_epi32(wq, wq);
  const __m128i wp_lo = _mm_sub_epi16(full, wq_lo), wp_hi = _mm_sub_epi16(full, wq_hi);
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wp_lo),
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), wq_lo)),
                    round),
      8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), wp_hi),
                                  _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), wq_hi)),
                    round),
      8);
  return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLMOOR_SCALE_AVX2 1
// Eight pixels at once where the processor has AVX2: blend4 on each 128-bit half.
#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i load8(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
AVX2 inline void store8(std::uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

AVX2 inline __m256i blend8(__m256i p, __m256i q, __m256i wq) {
  const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128),
                full = _mm256_set1_epi16(256);
  const __m256i wq_lo = _mm256_unpacklo_epi32(wq, wq), wq_hi = _mm256_unpackhi_epi32(wq, wq);
  const __m256i wp_lo = _mm256_sub_epi16(full, wq_lo), wp_hi = _mm256_sub_epi16(full, wq_hi);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), wp_lo),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), wq_lo)),
                       round),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), wp_hi),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), wq_hi)),
                       round),
      8);
  return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
}

// The pixels done, a multiple of 8; the caller finishes the rest.
AVX2 std::size_t blend_rows_avx2(const std::uint32_t* p, const std::uint32_t* q, int w,
                                 std::uint32_t* out, std::size_t n) {
  const __m256i wq = _mm256_set1_epi32(w * 0x10001);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) store8(out + i, blend8(load8(p + i), load8(q + i), wq));
  return i;
}

AVX2 std::size_t blend_taps_avx2(const std::uint32_t* row, ColumnTaps t, std::uint32_t* out,
                                 std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.a + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.b + i));
    __m256i p, q;
    if (t.windowed && t.a[i] + 8 <= t.src_w) {
      const __m256i window = load8(row + t.a[i]);
      const __m256i first = _mm256_set1_epi32(t.a[i]);
      p = _mm256_permutevar8x32_epi32(window, _mm256_sub_epi32(a, first));
      q = _mm256_permutevar8x32_epi32(window, _mm256_sub_epi32(b, first));
    } else {
      const int* base = reinterpret_cast<const int*>(row);
      p = _mm256_i32gather_epi32(base, a, 4);
      q = _mm256_i32gather_epi32(base, b, 4);
    }
    store8(out + i, blend8(p, q, load8(t.weights + i)));
  }
  return i;
}

// Each source pixel twice: the destination pixels from even `x`, a multiple of 16 of them.
AVX2 std::size_t repeat_twice_avx2(const std::uint32_t* row, int x, std::size_t n,
                                   std::uint32_t* out) {
  const __m256i first = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m256i second = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i v = load8(row + (std::size_t(x) + i) / 2);
    store8(out + i, _mm256_permutevar8x32_epi32(v, first));
    store8(out + i + 8, _mm256_permutevar8x32_epi32(v, second));
  }
  return i;
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#undef AVX2
#endif

// out[i] = blend(p[i], q[i], w) for i < n: one weight for a whole row.
void blend_rows(const std::uint32_t* p, const std::uint32_t* q, int w, std::uint32_t* out,
                std::size_t n) {
  std::size_t i = 0;
#if defined(QUILLMOOR_SCALE_AVX2)
  if (has_avx2()) i = blend_rows_avx2(p, q, w, out, n);
#endif
#if defined(__SSE2__)
  const __m128i wq = _mm_set1_epi32(w * 0x10001);
  for (; i + 4 <= n; i += 4) store4(out + i, blend4(load4(p + i), load4(q + i), wq));
#endif
  for (; i < n; ++i) out[i] = blend(p[i], q[i], w);
}

// out[i] = the blend of row[a[i]] and row[b[i]] by weight i, for i < n.
void blend_taps(const std::uint32_t* row, ColumnTaps t, std::uint32_t* out, std::size_t n) {
  std::size_t i = 0;
#if defined(QUILLMOOR_SCALE_AVX2)
  if (has_avx2()) i = blend_taps_avx2(row, t, out, n);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_setr_epi32(int(row[t.a[i]]), int(row[t.a[i + 1]]), int(row[t.a[i + 2]]),
                                     int(row[t.a[i + 3]]));
    const __m128i q = _mm_setr_epi32(int(row[t.b[i]]), int(row[t.b[i + 1]]), int(row[t.b[i + 2]]),
                                     int(row[t.b[i + 3]]));
    store4(out + i, blend4(p, q, load4(t.weights + i)));
  }
#endif
  for (; i < n; ++i) out[i] = blend(row[t.a[i]], row[t.b[i]], int(t.weights[i] & 0xFFFF));
}

// Destination pixels [x0, x1) of a row in which every source pixel becomes `factor` pixels.
void repeat_pixels(const std::uint32_t* row, int factor, int x0, int x1, std::uint32_t* out) {
  int x = x0;
  if (factor == 2) {
    if (x % 2 != 0 && x < x1) *out++ = row[x++ / 2];
#if defined(QUILLMOOR_SCALE_AVX2)
    if (has_avx2()) {
      const std::size_t done = repeat_twice_avx2(row, x, std::size_t(x1 - x), out);
      x += int(done);
      out += done;
    }
#endif
#if defined(__SSE2__)
    for (; x + 8 <= x1; x += 8, out += 8) {
      const __m128i v = load4(row + x / 2);
      store4(out, _mm_unpacklo_epi32(v, v));
      store4(out + 4, _mm_unpackhi_epi32(v, v));
    }
#endif
  }
  while (x < x1) {
    const std::uint32_t p = row[x / factor];
    const int end = std::min(x1, (x / factor + 1) * factor);
    for (; x < end; ++x) *out++ = p;
  }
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

std::vector<Tap> taps_of(const SharpAxis& axis, int dst) {
  std::vector<Tap> out(std::size_t(std::max(0, dst)));
  for (int i = 0; i < dst; ++i) out[std::size_t(i)] = axis.tap(i);
  return out;
}

// A destination pixel that is one source pixel as it is.
bool pure(const Tap& t) {
  return t.weight == 0 || t.a == t.b;
}

}  // namespace

SharpAxis::SharpAxis(int src, int from, int to)
    : src_(std::max(1, src)),
      factor_(std::max(1, to / std::max(1, from))),
      from_(std::max(1, from)),
      to_(std::max(1, to)) {}

// The source is first enlarged `factor` times by repetition; the destination samples that
// enlarged line linearly at pixel centres, `to` destination pixels to every `from` source pixels.
ScaleTap SharpAxis::tap(int i) const {
  const int big = src_ * factor_;
  const int span_big = from_ * factor_;
  const double u = std::clamp((i + 0.5) * span_big / to_ - 0.5, 0.0, double(big - 1));
  const int u0 = int(std::floor(u));
  const int u1 = std::min(u0 + 1, big - 1);
  return {u0 / factor_, u1 / factor_, int(std::lround((u - u0) * 256))};
}

RowScaler::RowScaler(int src_w, int dst_w, int from_w, int to_w)
    : taps_(taps_of(SharpAxis(src_w, from_w, to_w), dst_w)) {
  // The same width: each row is the source row as it is.
  if (src_w == dst_w) return;
  if (src_w > 0 && dst_w % src_w == 0) {
    const int factor = dst_w / src_w;
    bool repeats = true;
    for (int x = 0; x < dst_w && repeats; ++x) {
      const Tap& t = taps_[std::size_t(x)];
      repeats = pure(t) && t.a == x / factor;
    }
    if (repeats) {
      kind_ = Kind::repeat;
      factor_ = factor;
      return;
    }
  }
  kind_ = Kind::blend;
  src_w_ = src_w;
  for (const Tap& t : taps_) {
    a_.push_back(t.a);
    // A pure pixel blends its source pixel with itself, which leaves it as it is.
    b_.push_back(t.weight == 0 ? t.a : t.b);
    weights_.push_back(std::uint32_t(t.weight) * 0x10001u);
  }
  windowed_ = true;
  for (std::size_t x = 0; x + 8 <= a_.size() && windowed_; ++x) {
    for (std::size_t k = 0; k < 8; ++k) {
      windowed_ = windowed_ && a_[x + k] >= a_[x] && a_[x + k] - a_[x] < 8 && b_[x + k] >= a_[x] &&
                  b_[x + k] - a_[x] < 8;
    }
  }
}

std::pair<int, int> RowScaler::source_of(int x0, int x1) const {
  if (x1 <= x0) return {0, 0};
  if (kind_ == Kind::copy) return {x0, x1};
  const Tap& first = taps_[std::size_t(x0)];
  const Tap& last = taps_[std::size_t(x1 - 1)];
  return {std::min(first.a, first.b), std::max(last.a, last.b) + 1};
}

void RowScaler::scale(const std::uint32_t* src, int x0, int x1, std::uint32_t* out) const {
  switch (kind_) {
    case Kind::copy:
      std::copy(src + x0, src + x1, out);
      break;
    case Kind::repeat:
      repeat_pixels(src, factor_, x0, x1, out);
      break;
    case Kind::blend:
      blend_taps(src, {a_.data() + x0, b_.data() + x0, weights_.data() + x0, windowed_, src_w_},
                 out, std::size_t(x1 - x0));
      break;
  }
}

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
  across_ = RowScaler(src_w_, dst_w_, rate.from_w, rate.to_w);
  ys_ = taps_of(SharpAxis(src_h_, rate.from_h, rate.to_h), dst_h_);
  x_reach_ = reaches<Span>(across_.taps(), src_w_);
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
  auto source_row = [&](int sy) {
    return src.pixels.data() + std::size_t(sy) * std::size_t(src_w_);
  };
  auto across = [&](int sy, std::vector<std::uint32_t>& out) {
    across_.scale(source_row(sy), x0, x1, out.data());
  };
  // Two source rows the same over the pixels the area is made of blend into either of them: the
  // rows of a glyph often repeat, and a comparison costs less than the blend.
  const std::pair<int, int> made_of = across_.source_of(x0, x1);
  auto same_rows = [&](int a, int b) {
    return std::equal(source_row(a) + made_of.first, source_row(a) + made_of.second,
                      source_row(b) + made_of.first);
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
    if (pure(t) || same_rows(t.a, t.b)) {
      std::copy(upper.begin(), upper.end(), out);
      continue;
    }
    if (lower_row != t.b) {
      across(t.b, lower);
      lower_row = t.b;
    }
    blend_rows(upper.data(), lower.data(), t.weight, out, w);
  }
}

SharpScaledRows::SharpScaledRows(RowSource& src, const SharpScaler::Rate& rate)
    : src_(src), down_(src.height(), rate.from_h, rate.to_h) {
  const int w = src.width(), h = src.height();
  if (w <= 0 || h <= 0 || rate.from_w <= 0 || rate.from_h <= 0 || rate.to_w <= 0 ||
      rate.to_h <= 0) {
    return;
  }
  dst_w_ = int((std::int64_t(w) * rate.to_w + rate.from_w / 2) / rate.from_w);
  dst_h_ = int((std::int64_t(h) * rate.to_h + rate.from_h / 2) / rate.from_h);
  across_ = RowScaler(w, dst_w_, rate.from_w, rate.to_w);
  for (auto& r : rows_) r.resize(std::size_t(dst_w_));
  out_.resize(std::size_t(dst_w_));
}

std::vector<std::uint32_t>& SharpScaledRows::held(int sy, int keep) {
  for (int i = 0; i < 2; ++i) {
    if (held_row_[i] == sy) return rows_[i];
  }
  // Rows are asked for from the top down: the one above is done with, unless it is `keep`.
  int i = held_row_[0] <= held_row_[1] ? 0 : 1;
  if (held_row_[i] == keep) i = 1 - i;
  across_.scale(src_.row(sy), 0, dst_w_, rows_[i].data());
  held_row_[i] = sy;
  return rows_[i];
}

const std::uint32_t* SharpScaledRows::row(int y) {
  const Tap t = down_.tap(y);
  const std::vector<std::uint32_t>& upper = held(t.a, -1);
  if (pure(t)) return upper.data();
  const std::vector<std::uint32_t>& lower = held(t.b, t.a);
  blend_rows(upper.data(), lower.data(), t.weight, out_.data(), out_.size());
  return out_.data();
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

Picture shrink(RowSource& rows, int height, int w, int h) {
  const int src_w = rows.width();
  height = std::min(height, rows.height());
  w = std::clamp(w, 1, std::max(src_w, 1));
  h = std::clamp(h, 1, std::max(height, 1));
  Picture out(w, h);
  if (src_w <= 0 || height <= 0) return out;
  std::vector<std::uint32_t> sums(std::size_t(w) * 3);
  int y = 0;
  for (int oy = 0; oy < h; ++oy) {
    const int y_end = int(std::int64_t(oy + 1) * height / h);
    std::fill(sums.begin(), sums.end(), 0u);
    const int first = y;
    for (; y < y_end; ++y) {
      const std::uint32_t* row = rows.row(y);
      for (int ox = 0; ox < w; ++ox) {
        const int x0 = int(std::int64_t(ox) * src_w / w),
                  x1 = int(std::int64_t(ox + 1) * src_w / w);
        for (int x = x0; x < x1; ++x) {
          sums[std::size_t(ox) * 3] += row[x] >> 16 & 0xFF;
          sums[std::size_t(ox) * 3 + 1] += row[x] >> 8 & 0xFF;
          sums[std::size_t(ox) * 3 + 2] += row[x] & 0xFF;
        }
      }
    }
    const int lines = y - first;
    for (int ox = 0; ox < w; ++ox) {
      const int x0 = int(std::int64_t(ox) * src_w / w), x1 = int(std::int64_t(ox + 1) * src_w / w);
      const std::uint32_t n = std::uint32_t(std::max(1, (x1 - x0) * lines));
      out.pixels[std::size_t(oy) * std::size_t(w) + std::size_t(ox)] =
          rgb(std::uint8_t(sums[std::size_t(ox) * 3] / n),
              std::uint8_t(sums[std::size_t(ox) * 3 + 1] / n),
              std::uint8_t(sums[std::size_t(ox) * 3 + 2] / n));
    }
  }
  return out;
}

}  // namespace render

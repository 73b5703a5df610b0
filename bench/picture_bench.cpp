// The picture layer against its anchors, measured in the same run, with the ratio printed at the
// end:
//   - sharp scaling of whole frames (the window while scrolling: every row changes), against
//     the same scaling one pixel at a time, a tap looked up and blended for each (as the scaler
//     did before it worked in runs);
//   - a --png frame as quillmoor-capture writes it (drawn, scaled for --scale 2, encoded,
//     written), against the same frame written as RGB through libspng's default encoder.
//
//   picture_bench [--benchmark_filter=Scale]
#include <benchmark/benchmark.h>
#include <spng.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

// Frame 30 of the menu, and the tutorial a few half-row steps into a held Down: all sixteen
// colours and most characters.
pc::Snapshot frame_of(const std::string& keys, std::uint64_t frame) {
  frontend::SessionOptions options;
  std::string bad;
  frontend::parse_key_script(keys, options.keys, bad);
  options.picture_frames = {frame};
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  options.max_frames = frame + 200;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  return frontend::picture_of(result, frame);
}

const pc::Snapshot& menu_frame() {
  static const pc::Snapshot frame = frame_of("wait 40, tap esc, wait 20, tap esc", 30);
  return frame;
}

const pc::Snapshot& tutorial_frame() {
  static const pc::Snapshot frame = [] {
    std::string keys = "wait 10";
    for (const char* k : frontend::menu_keys_to(2)) keys += std::string(", tap ") + k + ", wait 10";
    keys += ", tap enter, wait 20, press down, wait 60, release down";
    const std::uint64_t open = 10 + 11 * frontend::menu_keys_to(2).size() + 21;
    return frame_of(keys, open + 41);
  }();
  return frame;
}

const render::Picture& drawn(const pc::Snapshot& s) {
  static std::map<const pc::Snapshot*, render::Picture> pictures;
  auto it = pictures.find(&s);
  if (it == pictures.end()) {
    it = pictures.emplace(&s, render::Rasterizer(render::console_font()).draw(s)).first;
  }
  return it->second;
}

// ---- sharp scaling ----

// Scaling as a tap lookup and a blend for every destination pixel, across and then down.
class PerPixelScaler {
 public:
  PerPixelScaler(int src_w, int src_h, int dst_w, int dst_h) : w_(dst_w), h_(dst_h) {
    const render::SharpAxis across(src_w, src_w, dst_w), down(src_h, src_h, dst_h);
    for (int x = 0; x < dst_w; ++x) xs_.push_back(across.tap(x));
    for (int y = 0; y < dst_h; ++y) ys_.push_back(down.tap(y));
    upper_.resize(std::size_t(dst_w));
    lower_.resize(std::size_t(dst_w));
  }

  void scale(const render::Picture& src, std::uint32_t* dst) {
    int upper_row = -1, lower_row = -1;
    auto across = [&](int sy, std::vector<std::uint32_t>& out) {
      const std::uint32_t* row = src.pixels.data() + std::size_t(sy) * std::size_t(src.width);
      for (int x = 0; x < w_; ++x) {
        const render::ScaleTap t = xs_[std::size_t(x)];
        out[std::size_t(x)] = t.weight == 0 ? row[t.a] : blend(row[t.a], row[t.b], t.weight);
      }
    };
    for (int y = 0; y < h_; ++y) {
      const render::ScaleTap t = ys_[std::size_t(y)];
      if (upper_row != t.a) {
        if (lower_row == t.a) {
          std::swap(upper_, lower_);
          std::swap(upper_row, lower_row);
        } else {
          across(t.a, upper_);
          upper_row = t.a;
        }
      }
      std::uint32_t* out = dst + std::size_t(y) * std::size_t(w_);
      if (t.weight == 0 || t.b == t.a) {
        std::copy(upper_.begin(), upper_.end(), out);
        continue;
      }
      if (lower_row != t.b) {
        across(t.b, lower_);
        lower_row = t.b;
      }
      for (int x = 0; x < w_; ++x) {
        out[x] = blend(upper_[std::size_t(x)], lower_[std::size_t(x)], t.weight);
      }
    }
  }

 private:
  static std::uint32_t blend(std::uint32_t p, std::uint32_t q, int w) {
    const std::uint32_t wq = std::uint32_t(w), wp = 256 - wq;
    const std::uint32_t rb = ((p & 0xFF00FFu) * wp + (q & 0xFF00FFu) * wq + 0x800080u) >> 8;
    const std::uint32_t g = ((p & 0xFF00u) * wp + (q & 0xFF00u) * wq + 0x8000u) >> 8;
    return (rb & 0xFF00FFu) | (g & 0xFF00u);
  }

  int w_, h_;
  std::vector<render::ScaleTap> xs_, ys_;
  std::vector<std::uint32_t> upper_, lower_;
};

// A 640-wide source (8-dot cells): the same frame with every ninth column left out.
render::Picture eight_dot(const render::Picture& p) {
  render::Picture out(640, p.height);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < 640; ++x) {
      out.pixels[std::size_t(y) * 640 + std::size_t(x)] = p.at(x / 8 * 9 + x % 8, y);
    }
  }
  return out;
}

const render::Picture& source(int src_w) {
  static const render::Picture nine = drawn(tutorial_frame());
  static const render::Picture eight = eight_dot(nine);
  return src_w == 640 ? eight : nine;
}

void scale_runs(benchmark::State& state, int src_w, int dst_w, int dst_h) {
  const render::Picture& src = source(src_w);
  const render::SharpScaler scaler(src.width, src.height, dst_w, dst_h);
  std::vector<std::uint32_t> out(std::size_t(dst_w) * std::size_t(dst_h));
  for (auto _ : state) {
    scaler.scale(src, {0, 0, dst_w, dst_h}, out.data(), std::size_t(dst_w));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // The two ways must agree, or the ratio means nothing.
  std::vector<std::uint32_t> check(out.size());
  PerPixelScaler(src.width, src.height, dst_w, dst_h).scale(src, check.data());
  if (check != out) state.SkipWithError("the scalers disagree");
  state.SetItemsProcessed(state.iterations() * std::int64_t(out.size()));
}

void scale_per_pixel(benchmark::State& state, int src_w, int dst_w, int dst_h) {
  const render::Picture& src = source(src_w);
  PerPixelScaler scaler(src.width, src.height, dst_w, dst_h);
  std::vector<std::uint32_t> out(std::size_t(dst_w) * std::size_t(dst_h));
  for (auto _ : state) {
    scaler.scale(src, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(out.size()));
}

// ---- --png frames ----

std::string temp_png() {
  return "/tmp/quillmoor-picture-bench-" + std::to_string(::getpid()) + ".png";
}

render::Picture png_picture(const pc::Snapshot& frame, int scale) {
  static const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture = rasterizer.draw(frame);
  if (scale == 2) return render::sharp_scale(picture, 1440, 1080);
  return picture;
}

void png_frame(benchmark::State& state, const pc::Snapshot& frame, int scale) {
  const std::string path = temp_png();
  std::string error;
  for (auto _ : state) {
    if (!render::write_png(path, png_picture(frame, scale), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) {
    std::fseek(f, 0, SEEK_END);
    state.counters["png_kib"] = double(std::ftell(f)) / 1024;
    std::fclose(f);
  }
  std::remove(path.c_str());
}

// The frame as 8-bit RGB through libspng with its defaults (adaptive filters, level 6).
void png_frame_rgb(benchmark::State& state, const pc::Snapshot& frame, int scale) {
  const std::string path = temp_png();
  for (auto _ : state) {
    const render::Picture p = png_picture(frame, scale);
    std::vector<std::uint8_t> rgb(p.pixels.size() * 3);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
      rgb[i * 3] = std::uint8_t(p.pixels[i] >> 16);
      rgb[i * 3 + 1] = std::uint8_t(p.pixels[i] >> 8);
      rgb[i * 3 + 2] = std::uint8_t(p.pixels[i]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_ihdr ihdr{};
    ihdr.width = std::uint32_t(p.width);
    ihdr.height = std::uint32_t(p.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    const bool ok =
        f && ctx && spng_set_png_file(ctx, f) == 0 && spng_set_ihdr(ctx, &ihdr) == 0 &&
        spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0;
    spng_ctx_free(ctx);
    if (f) std::fclose(f);
    if (!ok) {
      state.SkipWithError("libspng failed");
      break;
    }
  }
  std::remove(path.c_str());
}

// The menu as the screenshot shows it (few colours) and a page of the tutorial (all of them).
void BM_Scale_720x400_to_1440x1080(benchmark::State& s) {
  scale_runs(s, 720, 1440, 1080);
}
void BM_Scale_720x400_to_1440x1080_PerPixel(benchmark::State& s) {
  scale_per_pixel(s, 720, 1440, 1080);
}
void BM_Scale_720x400_to_720x540(benchmark::State& s) {
  scale_runs(s, 720, 720, 540);
}
void BM_Scale_720x400_to_720x540_PerPixel(benchmark::State& s) {
  scale_per_pixel(s, 720, 720, 540);
}
void BM_Scale_640x400_to_1440x1080(benchmark::State& s) {
  scale_runs(s, 640, 1440, 1080);
}
void BM_Scale_640x400_to_1440x1080_PerPixel(benchmark::State& s) {
  scale_per_pixel(s, 640, 1440, 1080);
}
void BM_Scale_720x400_to_1600x1200(benchmark::State& s) {
  scale_runs(s, 720, 1600, 1200);
}
void BM_Scale_720x400_to_1600x1200_PerPixel(benchmark::State& s) {
  scale_per_pixel(s, 720, 1600, 1200);
}
void BM_PngFrame_Menu_Scale1(benchmark::State& s) {
  png_frame(s, menu_frame(), 1);
}
void BM_PngFrame_Menu_Scale1_Rgb(benchmark::State& s) {
  png_frame_rgb(s, menu_frame(), 1);
}
void BM_PngFrame_Menu_Scale2(benchmark::State& s) {
  png_frame(s, menu_frame(), 2);
}
void BM_PngFrame_Menu_Scale2_Rgb(benchmark::State& s) {
  png_frame_rgb(s, menu_frame(), 2);
}
void BM_PngFrame_Tutorial_Scale1(benchmark::State& s) {
  png_frame(s, tutorial_frame(), 1);
}
void BM_PngFrame_Tutorial_Scale1_Rgb(benchmark::State& s) {
  png_frame_rgb(s, tutorial_frame(), 1);
}
void BM_PngFrame_Tutorial_Scale2(benchmark::State& s) {
  png_frame(s, tutorial_frame(), 2);
}
void BM_PngFrame_Tutorial_Scale2_Rgb(benchmark::State& s) {
  png_frame_rgb(s, tutorial_frame(), 2);
}

#define SCALE(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)
SCALE(BM_Scale_720x400_to_1440x1080);
SCALE(BM_Scale_720x400_to_1440x1080_PerPixel);
SCALE(BM_Scale_720x400_to_720x540);
SCALE(BM_Scale_720x400_to_720x540_PerPixel);
SCALE(BM_Scale_640x400_to_1440x1080);
SCALE(BM_Scale_640x400_to_1440x1080_PerPixel);
SCALE(BM_Scale_720x400_to_1600x1200);
SCALE(BM_Scale_720x400_to_1600x1200_PerPixel);
#undef SCALE
#define PNG(name)                     \
  BENCHMARK(name)                     \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->Repetitions(5)                \
      ->ReportAggregatesOnly(true)
PNG(BM_PngFrame_Menu_Scale1);
PNG(BM_PngFrame_Menu_Scale1_Rgb);
PNG(BM_PngFrame_Menu_Scale2);
PNG(BM_PngFrame_Menu_Scale2_Rgb);
PNG(BM_PngFrame_Tutorial_Scale1);
PNG(BM_PngFrame_Tutorial_Scale1_Rgb);
PNG(BM_PngFrame_Tutorial_Scale2);
PNG(BM_PngFrame_Tutorial_Scale2_Rgb);
#undef PNG

// Keeps each run's time per iteration, to print the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // Of repeated runs, the median.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
      } else if (r.run_type == Run::RT_Iteration && !r.repetitions) {
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
  }
  // Every measure with an anchor of the same name and a suffix: measure / anchor.
  void print_ratios() const {
    std::printf("\nratio against the anchor measured in the same run (below 1: faster)\n");
    for (const auto& [name, time] : times_) {
      for (const char* suffix : {"_PerPixel", "_Rgb"}) {
        const std::string base = name.substr(0, name.find('/'));
        const auto anchor = times_.find(base + suffix + name.substr(base.size()));
        if (anchor != times_.end()) {
          std::printf("  %-44s %8.3f  (%.3f vs %.3f %s)\n", base.c_str(), time / anchor->second,
                      time, anchor->second, suffix + 1);
        }
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}

// Exporting pictures: a video of the tutorial scrolled end to end, every frame a new picture, as
// quillmoor-capture --video writes it (the run and its rehearsal included), reported as frames
// written per second of wall time and as a multiple of real time (70.086 frames a second); and the
// whole tutorial, all 218 rows, as a PNG.
//
//   video_export_bench [--benchmark_filter=H264]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "capture/recording.h"
#include "common/virtual_run.h"
#include "render/png.h"
#include "render/whole_image.h"

namespace {

namespace fs = std::filesystem;

// The VGA's rate in mode 3: 283220/4041 frames a second.
constexpr double REAL_TIME_FPS = 283220.0 / 4041.0;

// Opens the tutorial and holds End: 384 frames of half-row steps to the bottom.
constexpr std::uint64_t SCROLL_FRAMES = 384;

std::uint64_t open_frames() {
  return 10 + 11 * frontend::menu_keys_to(2).size() + 21;
}

std::string scroll_script() {
  std::string keys = "wait 10";
  for (const char* k : frontend::menu_keys_to(2)) keys += std::string(", tap ") + k + ", wait 10";
  return keys + ", tap enter, wait 20, press end, wait 3, release end, wait " +
         std::to_string(SCROLL_FRAMES) +
         ", press esc, wait 3, release esc, wait 10, press esc, wait 3, release esc";
}

void export_scroll(benchmark::State& state, const char* extension) {
  const fs::path out =
      fs::temp_directory_path() / ("quillmoor-bench-" + std::to_string(::getpid()) + extension);
  std::FILE* null_out = std::fopen("/dev/null", "w");
  std::uint64_t frames = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    frontend::SessionOptions options;
    std::string bad;
    frontend::parse_key_script(scroll_script(), options.keys, bad);
    options.program_stdout = null_out;
    capture::VideoRequest request;
    request.path = out.string();
    request.from = open_frames() + 1;
    request.to = request.from + SCROLL_FRAMES - 1;
    std::string error;
    auto recording = capture::VideoRecording::start(request, options, error);
    if (!recording) {
      state.SkipWithError(error.c_str());
      break;
    }
    const frontend::SessionResult result = frontend::run_session(options);
    if (!recording->finish(result, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frames += SCROLL_FRAMES;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  // Against the anchor, real time: the frames the VGA shows in the same wall time.
  state.counters["x_real_time"] = double(frames) / seconds / REAL_TIME_FPS;
  state.counters["file_kib"] = double(fs::exists(out) ? fs::file_size(out) / 1024 : 0);
  fs::remove(out);
  std::fclose(null_out);
}

void BM_VideoExport_H264_1440x1080(benchmark::State& state) {
  export_scroll(state, ".mp4");
}
void BM_VideoExport_VP9_1440x1080(benchmark::State& state) {
  export_scroll(state, ".webm");
}
void BM_VideoExport_APNG_720x400(benchmark::State& state) {
  export_scroll(state, ".apng");
}
void BM_VideoExport_GIF_720x400(benchmark::State& state) {
  export_scroll(state, ".gif");
}
BENCHMARK(BM_VideoExport_H264_1440x1080)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_VideoExport_VP9_1440x1080)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_VideoExport_APNG_720x400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_VideoExport_GIF_720x400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What quillmoor-art png does after reading the file: convert, then draw, scale and encode a row
// at a time (the bytes counted, not kept).
void whole_png(benchmark::State& state, bool aspect) {
  std::ifstream in(fs::path(QUILLMOOR_CONTENT_DIR) / "tutorial.ans", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  std::size_t bytes = 0;
  const render::PngSink count = [&](const std::uint8_t*, std::size_t size) {
    bytes += size;
    return true;
  };
  for (auto _ : state) {
    const art::Conversion conv = art::convert(file);
    const bool ice = conv.sauce && conv.sauce->ice_colours();
    const auto rows = render::whole_image_rows(conv.image, ice, {aspect});
    bytes = 0;
    std::string error;
    if (!render::encode_png(*rows, count, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["png_kib"] = double(bytes / 1024);
}
void BM_WholePng_Tutorial(benchmark::State& state) {
  whole_png(state, false);
}
void BM_WholePng_Tutorial_Aspect(benchmark::State& state) {
  whole_png(state, true);
}
BENCHMARK(BM_WholePng_Tutorial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholePng_Tutorial_Aspect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

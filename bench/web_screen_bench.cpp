// The web page's work per frame before the canvas gets it (web::Screen: the damage found, the
// damaged cells drawn, their rows turned into RGBA bytes), natively: idle on the menu (a pulse
// step, DAC entry 2 changed), Down held on the tutorial (half a row a frame: the row scan changes,
// so every frame is drawn whole) and a still page (nothing to draw).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/virtual_run.h"
#include "render/console_font.h"
#include "web/screen.h"

namespace {

// The frames `first` to `first + count - 1` of a key script.
std::vector<pc::Snapshot> frames_of(const char* script, std::uint64_t first, int count) {
  frontend::SessionOptions options;
  std::string bad;
  frontend::parse_key_script(script, options.keys, bad);
  for (int i = 0; i < count; ++i) options.picture_frames.push_back(first + std::uint64_t(i));
  options.max_frames = first + std::uint64_t(count);
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  std::vector<pc::Snapshot> frames;
  for (int i = 0; i < count; ++i) frames.push_back(frontend::picture_of(result, first + i));
  return frames;
}

// Shows the frames one after another, round and round, as the page does at each edge.
void show(benchmark::State& state, const std::vector<pc::Snapshot>& frames) {
  web::Screen screen(render::console_font());
  std::uint64_t frame = frames.back().frame;
  std::size_t i = 0, rows = 0;
  for (auto _ : state) {
    pc::Snapshot next = frames[i];
    next.frame = ++frame;  // the phases move on as the frames do
    const web::RowSpan span = screen.show(next);
    rows += std::size_t(span.end - span.first);
    benchmark::DoNotOptimize(screen.rgba());
    i = (i + 1) % frames.size();
  }
  state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_MenuIdle(benchmark::State& state) {
  static const auto frames = frames_of("", 100, 64);
  show(state, frames);
}
void BM_TutorialScrolling(benchmark::State& state) {
  static const auto frames = frames_of(
      "wait 10, tap right, wait 10, tap right, wait 10, tap enter, wait 20, press down", 80, 64);
  show(state, frames);
}
void BM_StillPage(benchmark::State& state) {
  static const auto frames = frames_of("wait 10, tap right, wait 10, tap enter", 60, 1);
  show(state, frames);
}

BENCHMARK(BM_MenuIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TutorialScrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

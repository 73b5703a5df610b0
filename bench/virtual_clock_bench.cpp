// How fast the virtual clock runs: frames of virtual time per second of wall time for the program
// idling in its frame loop, without and with a trace written to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "common/virtual_run.h"

namespace {

constexpr std::uint64_t FRAMES = 1'000'000;

void run_idle(benchmark::State& state, bool trace) {
  std::FILE* null = std::fopen("/dev/null", "w");
  frontend::FileTrace file_trace(null);
  for (auto _ : state) {
    frontend::SessionOptions options;
    options.max_frames = FRAMES;
    options.trace = trace ? &file_trace : nullptr;
    const frontend::SessionResult result = frontend::run_session(options);
    benchmark::DoNotOptimize(result.end_frame);
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(double(FRAMES) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(
      double(FRAMES) * double(state.iterations()) / pc::FRAME_HZ, benchmark::Counter::kIsRate);
  std::fclose(null);
}

void BM_IdleFrames(benchmark::State& state) {
  run_idle(state, false);
}
void BM_IdleFramesTraced(benchmark::State& state) {
  run_idle(state, true);
}

BENCHMARK(BM_IdleFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IdleFramesTraced)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

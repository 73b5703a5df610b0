// One hour of use on the virtual clock, as fast as the machine runs it: the bar moved over the
// menu, every page opened and closed, the tall pages scrolled end to end and back with End and
// Home, a screenful at a time with PgDn and PgUp, and half a row a frame with Down and Up.
// Reports the frames run per second of wall time.
//
//   session_bench                 runs the benchmark
//   session_bench --print-script  prints the key script, for quillmoor-capture --keys
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/virtual_run.h"
#include "content/content.h"

namespace {

constexpr std::uint64_t SESSION_FRAMES = 252'000;  // one hour at 70 frames a second

class Script {
 public:
  void tap(const char* key, int wait_after) {
    text_ += std::string(text_.empty() ? "" : ", ") + "tap " + key + ", wait " +
             std::to_string(wait_after);
    frames_ += 1 + std::uint64_t(wait_after);
  }
  void hold(const char* key, int frames, int wait_after) {
    text_ += std::string(", press ") + key + ", wait " + std::to_string(frames) + ", release " +
             key + ", wait " + std::to_string(wait_after);
    frames_ += std::uint64_t(frames + wait_after);
  }
  std::uint64_t frames() const { return frames_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::uint64_t frames_ = 0;
};

// Rounds over the thirteen entries until an hour is filled, then Esc on the menu.
std::string session_script() {
  Script s;
  while (s.frames() < SESSION_FRAMES) {
    for (int i = 0; i < quillmoor::PAGE_COUNT; ++i) {
      s.tap("home", 10);
      for (const char* k : frontend::menu_keys_to(i)) s.tap(k, 10);
      s.tap("enter", 10);
      const int rows = quillmoor::page_table[i].rows;
      if (rows > 25) {
        const int end_to_end = (rows - 25) * 2;  // frames: one per half row
        s.tap("end", end_to_end + 15);
        s.tap("home", end_to_end + 15);
        s.hold("pgdn", 60 * ((rows - 25) / 25 + 1), 10);
        s.hold("pgup", 60 * ((rows - 25) / 25 + 1), 10);
        s.hold("down", end_to_end, 10);
        s.hold("up", end_to_end, 10);
      } else {
        s.hold("down", 40, 40);  // does nothing on a still page
      }
      s.tap("esc", 10);
      if (s.frames() >= SESSION_FRAMES) break;
    }
  }
  s.tap("esc", 0);
  return s.text();
}

void BM_OneHourSession(benchmark::State& state) {
  frontend::SessionOptions options;
  std::string bad;
  if (!frontend::parse_key_script(session_script(), options.keys, bad)) {
    state.SkipWithError("bad key script");
    return;
  }
  options.max_frames = SESSION_FRAMES * 2;
  std::FILE* null_out = std::fopen("/dev/null", "w");
  options.program_stdout = null_out ? null_out : stdout;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    const frontend::SessionResult result = frontend::run_session(options);
    if (result.stopped || result.status != 0) state.SkipWithError("the session did not end");
    frames += result.end_frame;
    benchmark::DoNotOptimize(result.end_frame);
  }
  if (null_out) std::fclose(null_out);
  state.counters["frames"] = double(frames) / double(state.iterations());
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneHourSession)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--print-script") == 0) {
    std::puts(session_script().c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

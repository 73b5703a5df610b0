// The rasterizer's time for one 720x400 frame, on one core: the program's menu as it stands,
// a screen full of random characters and attributes, and the same with pel panning (which
// draws through a line buffer); and one step of the menu's pulse as a window draws it: the
// damage found between two frames, the damaged cells drawn, their area scaled to 1440x1080.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/damage.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

pc::Snapshot menu_frame() {
  frontend::SessionOptions options;
  std::string bad;
  frontend::parse_key_script("wait 40, tap esc, wait 20, tap esc", options.keys, bad);
  options.picture_frames = {30};
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  return frontend::picture_of(result, 30);
}

pc::Snapshot random_frame(std::uint8_t pan) {
  pc::Snapshot s;
  std::mt19937 rng(1997);
  for (auto& byte : s.cells) byte = std::uint8_t(rng());
  for (int c = 0; c < 16; ++c) {
    s.colours[std::size_t(c)] = {std::uint8_t(c * 4), std::uint8_t(63 - c * 3), std::uint8_t(c)};
  }
  s.pan = pan;
  s.row_scan = 8;
  return s;
}

void draw(benchmark::State& state, const pc::Snapshot& frame) {
  const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture(render::VGA_WIDTH, render::VGA_HEIGHT);
  const std::span<std::uint32_t, render::VGA_WIDTH * render::VGA_HEIGHT> pixels(
      picture.pixels.data(), picture.pixels.size());
  for (auto _ : state) {
    rasterizer.draw(frame, pixels);
    benchmark::DoNotOptimize(picture.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Menu(benchmark::State& state) {
  static const pc::Snapshot frame = menu_frame();
  draw(state, frame);
}
void BM_RandomCells(benchmark::State& state) {
  static const pc::Snapshot frame = random_frame(8);
  draw(state, frame);
}
void BM_RandomCellsPanned(benchmark::State& state) {
  static const pc::Snapshot frame = random_frame(3);
  draw(state, frame);
}

// Two frames of the menu a pulse step apart (DAC entry 2 changed): what the window does per frame
// while idle on the menu.
void BM_MenuPulseStep(benchmark::State& state) {
  static const pc::Snapshot frame = menu_frame();
  pc::Snapshot next = frame;
  next.colours[2].g = std::uint8_t((next.colours[2].g + 1) & 0x3F);
  const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture = rasterizer.draw(frame);
  const render::SharpScaler scaler(render::VGA_WIDTH, render::VGA_HEIGHT, 1440, 1080);
  std::vector<std::uint32_t> window(1440 * 1080);
  bool odd = false;
  for (auto _ : state) {
    const pc::Snapshot& from = odd ? next : frame;
    const pc::Snapshot& to = odd ? frame : next;
    odd = !odd;
    const render::Damage damage = render::damage_between(from, to);
    rasterizer.draw(to, picture, damage);
    for (const render::Rect& r : damage.areas(to)) {
      scaler.scale(picture, scaler.reach(r), window.data(), 1440);
    }
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Menu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuPulseStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomCellsPanned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

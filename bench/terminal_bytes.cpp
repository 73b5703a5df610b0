// What quillmoor-term writes to the terminal per frame, for the two cases that run longest:
// the menu standing idle with its bar pulsing (aim: at most 100 bytes a frame) and a held Down
// scrolling the tutorial (aim: at most 2 KB a frame, where drawing the screen afresh costs about
// 40 KB), in each kind of terminal: 24-bit colour, 256 colours, 16 colours (xterm-16color) and
// the Linux console (its palette set to the frame's colours, 8-colour SGR, rows moved by index,
// no synchronized update). The frames come from the program itself on the virtual clock, so the
// figures are the same on every run; the time per frame of the encoder comes with them.
//
//   build/release/bench/terminal_bytes_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/virtual_run.h"
#include "terminal/encoder.h"
#include "terminal/term_frame.h"

namespace {

struct Scenario {
  const char* script;
  std::uint64_t first_frame, last_frame;  // the frames measured
};

// The menu is drawn by frame 70; then it stands idle for ten seconds.
constexpr Scenario IDLE_MENU{"wait 770", 70, 770};
// Home, Right, Right selects the tutorial (item 2); Enter opens it; Down is then held for 300
// frames (the page is 217 rows, so it is still scrolling when Down is let go). The frames from
// ten after the press to ten before the release are measured.
constexpr Scenario HELD_DOWN{
    "tap grey-home, wait 10, tap grey-right, wait 10, tap grey-right, wait 10, tap enter, wait 40, "
    "press grey-down, wait 300, release grey-down, wait 10",
    84, 364};

// Until the program's own art is in, a stand-in for a busy page: 217 rows of block and shade
// characters in runs of one to eight cells of random VGA colours, scrolled half a row per frame
// as the scroller does (preset row scan 0, 8, then the rows copied one further).
std::vector<pc::Snapshot> synthetic_scroll() {
  constexpr int PAGE_ROWS = 217;
  std::vector<std::uint8_t> page(std::size_t(PAGE_ROWS * 160));
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  const std::uint8_t chars[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, ' ', 'a', 'q', 0xC4};
  for (std::size_t i = 0; i < page.size() / 2;) {
    const std::uint8_t attr = std::uint8_t(next() & 0x7F);
    const std::uint8_t ch = chars[next() % sizeof chars];
    for (std::uint32_t n = 1 + next() % 8; n > 0 && i < page.size() / 2; --n, ++i) {
      page[2 * i] = ch;
      page[2 * i + 1] = attr;
    }
  }
  pc::Snapshot base;
  const std::uint8_t vga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (std::size_t c = 0; c < 16; ++c) base.colours[c] = {vga[c][0], vga[c][1], vga[c][2]};
  std::vector<pc::Snapshot> frames;
  for (int half_rows = 0; half_rows < 2 * (PAGE_ROWS - 25); ++half_rows) {
    pc::Snapshot s = base;
    const std::size_t first = std::size_t(half_rows / 2) * 160;
    std::copy(page.begin() + std::ptrdiff_t(first), page.begin() + std::ptrdiff_t(first + 4000),
              s.cells.begin());
    s.row_scan = std::uint8_t(half_rows % 2 ? 8 : 0);
    frames.push_back(s);
  }
  return frames;
}

std::vector<pc::Snapshot> frames_of(const Scenario& s) {
  frontend::SessionOptions options;
  std::string bad;
  if (!frontend::parse_key_script(s.script, options.keys, bad)) {
    std::fprintf(stderr, "bad key script word: %s\n", bad.c_str());
    std::abort();
  }
  options.max_frames = s.last_frame + 1;
  options.program_stdout = nullptr;
  std::vector<pc::Snapshot> frames;
  options.every_frame = [&](const pc::Snapshot& picture) {
    if (picture.frame >= s.first_frame && picture.frame <= s.last_frame) frames.push_back(picture);
  };
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  frontend::run_session(options);
  std::fclose(devnull);
  return frames;
}

// xterm-16color and the Linux console as terminfo describes them.
constexpr terminal::TerminalOutput SIXTEEN{terminal::ColourDepth::sixteen, false, true,
                                           terminal::ScrollMethod::lines, true};
constexpr terminal::TerminalOutput LINUX_CONSOLE{terminal::ColourDepth::eight, true, false,
                                                 terminal::ScrollMethod::index, true};

void encode_frames(benchmark::State& state, const std::vector<pc::Snapshot>& frames,
                   terminal::TerminalOutput output) {
  if (frames.empty()) {
    state.SkipWithError("no frames");
    return;
  }
  std::size_t total = 0, worst = 0, full = 0;
  std::string out;
  for (auto _ : state) {
    terminal::FrameEncoder encoder(output);
    out.clear();
    full = encoder.encode(terminal::compose(frames.front()), out);
    total = worst = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      out.clear();
      const std::size_t n = encoder.encode(terminal::compose(frames[i]), out);
      total += n;
      worst = std::max(worst, n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double measured = double(frames.size() - 1);
  state.counters["bytes_per_frame"] = double(total) / measured;
  state.counters["worst_frame_bytes"] = double(worst);
  state.counters["full_redraw_bytes"] = double(full);
  state.counters["frames"] = measured;
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(measured));
}

constexpr terminal::TerminalOutput DIRECT{terminal::ColourDepth::direct};
constexpr terminal::TerminalOutput INDEXED{terminal::ColourDepth::indexed};

void IdleMenuPulse(benchmark::State& state) {
  encode_frames(state, frames_of(IDLE_MENU), DIRECT);
}
void IdleMenuPulse256(benchmark::State& state) {
  encode_frames(state, frames_of(IDLE_MENU), INDEXED);
}
void IdleMenuPulse16(benchmark::State& state) {
  encode_frames(state, frames_of(IDLE_MENU), SIXTEEN);
}
void IdleMenuPulseLinuxPalette(benchmark::State& state) {
  encode_frames(state, frames_of(IDLE_MENU), LINUX_CONSOLE);
}
void HeldDownOnTutorial(benchmark::State& state) {
  encode_frames(state, frames_of(HELD_DOWN), DIRECT);
}
void HeldDownOnTutorial256(benchmark::State& state) {
  encode_frames(state, frames_of(HELD_DOWN), INDEXED);
}
void HeldDownOnTutorial16(benchmark::State& state) {
  encode_frames(state, frames_of(HELD_DOWN), SIXTEEN);
}
void HeldDownOnTutorialLinuxPalette(benchmark::State& state) {
  encode_frames(state, frames_of(HELD_DOWN), LINUX_CONSOLE);
}

void SyntheticBusyPageScroll(benchmark::State& state) {
  encode_frames(state, synthetic_scroll(), DIRECT);
}
void SyntheticBusyPageScroll256(benchmark::State& state) {
  encode_frames(state, synthetic_scroll(), INDEXED);
}

BENCHMARK(IdleMenuPulse)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleMenuPulse256)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleMenuPulse16)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleMenuPulseLinuxPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(HeldDownOnTutorial)->Unit(benchmark::kMillisecond);
BENCHMARK(HeldDownOnTutorial256)->Unit(benchmark::kMillisecond);
BENCHMARK(HeldDownOnTutorial16)->Unit(benchmark::kMillisecond);
BENCHMARK(HeldDownOnTutorialLinuxPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(SyntheticBusyPageScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(SyntheticBusyPageScroll256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

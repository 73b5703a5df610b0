// The least a terminal front end can do on the idle menu, to set its cost against: one wake-up a
// VGA frame (70.086 Hz, on an absolute timer) and one synchronized update that recolours one
// word's cells in 24-bit colour, written to standard output (the menu's pulsing bar is that).
//
// usage: tty_write_floor   (in a terminal; runs until SIGTERM, SIGINT or SIGHUP)
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::int64_t FRAME_NS = 14'268'055;  // 900 dots x 449 lines at 28.322 MHz

std::atomic<bool> stop{false};
extern "C" void on_stop(int) {
  stop = true;
}

}  // namespace

int main() {
  std::signal(SIGTERM, on_stop);
  std::signal(SIGINT, on_stop);
  std::signal(SIGHUP, on_stop);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  unsigned frame = 0;
  while (!stop) {
    next.tv_nsec += FRAME_NS;
    if (next.tv_nsec >= 1'000'000'000) {
      next.tv_nsec -= 1'000'000'000;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    char update[96];
    const int level = int(frame++ % 64) * 4;
    const int n = std::snprintf(update, sizeof update,
                                "\x1b[?2026h\x1b[3;23H\x1b[48;2;0;%d;%dm editorial \x1b[?2026l",
                                level, 255 - level);
    if (n > 0 && write(STDOUT_FILENO, update, std::size_t(n)) < 0) break;
  }
  return 0;
}

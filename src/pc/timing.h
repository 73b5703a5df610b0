// The VGA's picture timing in mode 3, the one clock of the machine.
#pragma once

#include <cstdint>

namespace pc {

// Machine time counts dots of the 28.322 MHz dot clock from power-on.
using Ticks = std::uint64_t;

inline constexpr std::uint64_t DOT_CLOCK_HZ = 28'322'000;
inline constexpr Ticks DOTS_PER_LINE = 900;    // 100 character clocks of 9 dots
inline constexpr Ticks LINES_PER_FRAME = 449;  // 400 shown, the rest blanking and retrace
inline constexpr Ticks DOTS_PER_FRAME = DOTS_PER_LINE * LINES_PER_FRAME;  // 70.086 Hz
// Vertical retrace (Input Status 1 bit 3) lasts two lines at the start of every frame.
inline constexpr Ticks RETRACE_DOTS = 2 * DOTS_PER_LINE;

// The last frame whose every dot the clock can count: key times and frame limits stop here.
inline constexpr std::uint64_t LAST_FRAME = ~Ticks(0) / DOTS_PER_FRAME - 1;

inline constexpr double FRAME_HZ = double(DOT_CLOCK_HZ) / double(DOTS_PER_FRAME);

// Frame N begins when retrace N starts; frame 0 begins at power-on.
constexpr std::uint64_t frame_of(Ticks t) {
  return t / DOTS_PER_FRAME;
}
constexpr Ticks frame_start(std::uint64_t frame) {
  return frame * DOTS_PER_FRAME;
}
constexpr Ticks retrace_end(std::uint64_t frame) {
  return frame_start(frame) + RETRACE_DOTS;
}
constexpr Ticks mid_frame(std::uint64_t frame) {
  return frame_start(frame) + DOTS_PER_FRAME / 2;
}
constexpr bool in_retrace(Ticks t) {
  return t % DOTS_PER_FRAME < RETRACE_DOTS;
}

}  // namespace pc

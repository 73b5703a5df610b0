// The VGA's picture timing in mode 3, the one clock of the machine, and the two dot clocks.
#pragma once

#include <cstdint>
#include <numeric>

namespace pc {

// Machine time counts ticks from power-on. A tick is a ninth of a character clock: one dot of
// mode 3's 9-dot characters on the 28.322 MHz clock. The CRT controller's frame is 449 lines of
// 100 character clocks whichever dot clock drives it, so a frame is always the same number of
// ticks and a time or a frame number means the same on every clock; the dot clock and the dots
// of a character decide only how long a tick lasts (DotTiming::tick_rate).
using Ticks = std::uint64_t;

// The two crystals behind the miscellaneous output register's clock select.
inline constexpr std::uint64_t DOT_CLOCK_HZ = 28'322'000;     // 720-dot text, mode 3's clock
inline constexpr std::uint64_t DOT_CLOCK_25_HZ = 25'175'000;  // 640-dot modes

inline constexpr Ticks TICKS_PER_CHARACTER_CLOCK = 9;
inline constexpr Ticks CHARACTER_CLOCKS_PER_LINE = 100;  // CRTC horizontal total 0x5F + 5
// Ticks of a line and of a frame: the dots of mode 3's 9-dot lines.
inline constexpr Ticks DOTS_PER_LINE = CHARACTER_CLOCKS_PER_LINE * TICKS_PER_CHARACTER_CLOCK;
inline constexpr Ticks LINES_PER_FRAME = 449;  // 400 shown, the rest blanking and retrace
inline constexpr Ticks DOTS_PER_FRAME = DOTS_PER_LINE * LINES_PER_FRAME;  // 70.086 Hz
// Vertical retrace (Input Status 1 bit 3) lasts two lines at the start of every frame.
inline constexpr Ticks RETRACE_DOTS = 2 * DOTS_PER_LINE;

// The last frame whose every tick the clock can count: key times and frame limits stop here.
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

// A rate as an exact fraction, in lowest terms.
struct Rational {
  std::uint64_t num = 1, den = 1;
  constexpr double value() const { return double(num) / double(den); }
  friend constexpr bool operator==(const Rational&, const Rational&) = default;
};
constexpr Rational reduced(std::uint64_t num, std::uint64_t den) {
  const std::uint64_t g = std::gcd(num, den);
  return {num / g, den / g};
}

// The dot clock the miscellaneous output selects and the character width the sequencer's
// clocking mode sets: together they give the picture's width and how fast its frames come.
struct DotTiming {
  std::uint32_t clock_hz = DOT_CLOCK_HZ;
  int dots_per_character = 9;  // 8 or 9

  constexpr std::uint64_t dots_per_line() const {
    return CHARACTER_CLOCKS_PER_LINE * std::uint64_t(dots_per_character);
  }
  constexpr std::uint64_t dots_per_frame() const { return dots_per_line() * LINES_PER_FRAME; }
  // Frames a second: the dot clock over the dots of a frame. 28.322 MHz with 9 dots gives
  // 283220/4041 (70.0866 Hz), 25.175 MHz with 8 dots 125875/1796 (70.0863 Hz).
  constexpr Rational frame_rate() const { return reduced(clock_hz, dots_per_frame()); }
  // Ticks a second: the dot clock times the ticks a dot stands for (9 / dots per character).
  constexpr Rational tick_rate() const {
    return reduced(std::uint64_t(clock_hz) * TICKS_PER_CHARACTER_CLOCK,
                   std::uint64_t(dots_per_character));
  }
  friend constexpr bool operator==(const DotTiming&, const DotTiming&) = default;
};

static_assert(DotTiming{}.frame_rate() == Rational{283220, 4041});
static_assert(DotTiming{DOT_CLOCK_25_HZ, 8}.frame_rate() == Rational{125875, 1796});
static_assert(DotTiming{}.tick_rate() == Rational{DOT_CLOCK_HZ, 1});

}  // namespace pc

/*
 * Maps machine ticks to wall milliseconds through one offset, which moves only when a frame is too
 * late.
 */
#include "web/frame_clock.h"

namespace web {
namespace {

double ms_of(pc::Ticks t) {
  const pc::Ticks seconds = t / pc::DOT_CLOCK_HZ, rest = t % pc::DOT_CLOCK_HZ;
  return double(seconds) * 1000.0 + double(rest) * 1000.0 / double(pc::DOT_CLOCK_HZ);
}

}  // namespace

FrameClock::FrameClock(pc::Ticks start, double now_ms) : epoch_ms_(now_ms - ms_of(start)) {}

double FrameClock::due_ms(pc::Ticks t) const {
  return epoch_ms_ + ms_of(t);
}

double FrameClock::wait_ms(pc::Ticks t, double now_ms) {
  const double late = now_ms - due_ms(t);
  if (late > MAX_LAG_MS) {
    // 400 ms late moves the epoch by 400, making `t` due now and keeping later frames' spacing.
    epoch_ms_ += late;
    return 0.0;
  }
  return late < 0.0 ? -late : 0.0;
}

}  // namespace web

// The browser's real-time clock: machine time to wall time in milliseconds of performance.now(),
// at the VGA's 70.086 frames a second whatever the display's refresh.
#pragma once

#include "pc/timing.h"

namespace web {

class FrameClock {
 public:
  // If the page falls this far behind (a tab in the background gets a timer a second at most, a
  // stalled machine), the clock is set forward instead of racing through the missed frames.
  static constexpr double MAX_LAG_MS = 250.0;

  // Machine time `start` is due at wall time `now_ms`.
  FrameClock(pc::Ticks start, double now_ms);

  double due_ms(pc::Ticks t) const;
  // How long to wait from `now_ms` until machine time `t` is due: 0 when it is already due, and 0
  // after setting the clock forward when `t` is more than MAX_LAG_MS late.
  double wait_ms(pc::Ticks t, double now_ms);

 private:
  double epoch_ms_;  // the wall time of machine time 0
};

}  // namespace web

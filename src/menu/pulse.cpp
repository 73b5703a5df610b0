#include "menu/pulse.h"

#include "display/display.h"

namespace quillmoor {

// The first fall starts part way down, from 47.
std::uint8_t pulse_state = PULSE_FALLING;
std::uint8_t pulse_level = 47;
std::uint16_t pulse_phase = 0;

void pulse_load() {
  pulse_state = PULSE_FALLING;
  pulse_level = 47;
  pulse_phase = 0;
}

// An idle step writes no colour. The phase runs 1, 2, 3: rise, fall, one more idle step; so a
// rise is followed by one idle step and a fall by two.
void pulse_step() {
  if (pulse_state == PULSE_IDLE) {
    ++pulse_phase;
    if (pulse_phase == 1) {
      pulse_state = PULSE_RISING;
    } else if (pulse_phase == 2) {
      pulse_state = PULSE_FALLING;
    } else {
      pulse_phase = 0;
    }
    return;
  }
  if (pulse_state == PULSE_RISING) {
    pulse_rise();
  } else if (pulse_state == PULSE_FALLING) {
    pulse_fall();
  }
}

// Blue trails green by one step: (0, L, L - 1) on the way up.
void pulse_rise() {
  if (pulse_level >= PULSE_TOP) {
    pulse_state = PULSE_IDLE;
    return;
  }
  const std::uint8_t old = pulse_level;
  pulse_level = std::uint8_t(old + 1);
  set_colour2(0, pulse_level, old);
}

// (0, L, L + 1) on the way down.
void pulse_fall() {
  if (pulse_level == 0) {
    pulse_state = PULSE_IDLE;
    return;
  }
  const std::uint8_t old = pulse_level;
  pulse_level = std::uint8_t(old - 1);
  set_colour2(0, pulse_level, old);
}

}  // namespace quillmoor

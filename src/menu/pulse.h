// The selection bar pulse: DAC entry 2, the bar's colour, fades from black to cyan and back, one
// step per menu frame, with short pauses at both ends.
#pragma once

#include <cstdint>

namespace quillmoor {

inline constexpr std::uint8_t PULSE_IDLE = 0, PULSE_RISING = 1, PULSE_FALLING = 2;
inline constexpr std::uint8_t PULSE_TOP = 63;  // the DAC's 6-bit maximum

extern std::uint8_t pulse_state;
// The current intensity; the menu also shows it in red when it comes back from a page.
extern std::uint8_t pulse_level;
// Counts the idle steps and so chooses the next direction: 1 rise, 2 fall, 3 back to 0.
extern std::uint16_t pulse_phase;

void pulse_step();
void pulse_rise();
void pulse_fall();

// The pulse variables as the program image holds them when it is loaded.
void pulse_load();

}  // namespace quillmoor

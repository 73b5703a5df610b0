// The key repeat counter that the menu and the scroller share: a pass that finds it non-zero
// counts it down and reads no keys, so a held key acts once every 8 frames after a move.
// It lives with the viewer, the lower of its two users: the menu calls into the viewer, never
// the other way round.
#pragma once

#include <cstdint>

namespace quillmoor {

inline constexpr std::uint8_t HOLD_OFF_FRAMES = 7;

// Volatile: every test is a fresh read, the way the program's loops are written to see it.
extern volatile std::uint8_t hold_off;

// Counts one frame of a hold-off down; true if the pass must end here.
inline bool hold_off_pass() {
  if (hold_off == 0) return false;
  hold_off = std::uint8_t(hold_off - 1);
  return true;
}

}  // namespace quillmoor

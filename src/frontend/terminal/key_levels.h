// Key events from the terminal turned into key levels for the PC keyboard: which keys are down.
// The kitty protocol reports releases; classic terminals report only presses and the repeats of a
// held key, so there a key counts as held until its repeats stop.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/keyboard.h"
#include "terminal/input_decoder.h"

namespace terminal {

// The PC key at the position of a terminal key: the cursor block sends the 0xE0-prefixed codes of
// the grey keys, the keypad its own codes without the prefix.
pc::Set1Key set1_key(TermKey key);

// Classic terminals send a held key again after their repeat delay (commonly 250-600 ms) and then
// once every repeat interval (commonly 25-50 ms; slow settings and ssh jitter stretch that to
// 100 ms or more), and never say when it goes up. A key without release events counts as held:
//
// - Esc, Enter and keypad Enter act once, when they are released, so a press is held until the
//   first repeat could have come: a key held down is then not seen going up and down again,
//   which would act twice (Esc would close a page and then end the program).
inline constexpr std::chrono::milliseconds HOLD_AFTER_PRESS{600};
// - The other keys act again every 8 frames while held (about 114 ms). A press of one of them is
//   held for 5 frames, long enough for every loop to see it and short enough that one tap acts
//   once; a key held down then goes up until its first repeat and is held from there on.
inline constexpr std::chrono::milliseconds HOLD_AFTER_TAP{70};
// - After a repeat, any key stays held until a little longer than a repeat interval passes with
//   no further repeat.
inline constexpr std::chrono::milliseconds HOLD_AFTER_REPEAT{150};

// How long a press of `key` with no release coming counts as held.
std::chrono::milliseconds synthesized_hold(TermKey key);

// A change of one key's level.
struct KeyChange {
  TermKey key;
  bool down;
  friend bool operator==(const KeyChange&, const KeyChange&) = default;
};

// Tracks which keys are down. Time is passed in, so the rules can be tested without waiting.
class KeyLevels {
 public:
  using Clock = std::chrono::steady_clock;

  // `releases_reported`: the terminal speaks the kitty protocol with event types, so keys that
  // arrive as escape sequences have real releases. Keys that arrive as single bytes never do.
  void set_releases_reported(bool reported) { releases_reported_ = reported; }
  bool releases_reported() const { return releases_reported_; }

  // Applies one key event at `now`, appending the level changes it causes.
  void apply(const InputEvent& event, Clock::time_point now, std::vector<KeyChange>& changes);
  // Releases every synthesized hold whose time has run out by `now`.
  void expire(Clock::time_point now, std::vector<KeyChange>& changes);
  // Releases every key that is down (the terminal is left, or the program is being ended).
  void release_all(std::vector<KeyChange>& changes);
  // When the next synthesized release falls due, if any key is held that way.
  std::optional<Clock::time_point> next_expiry() const;
  bool is_down(TermKey key) const { return held_[std::size_t(key)].down; }

 private:
  struct Hold {
    bool down = false;
    // Set while the key's release will not be reported: the moment it will count as released.
    std::optional<Clock::time_point> release_at;
  };
  std::array<Hold, TERM_KEY_COUNT> held_{};
  bool releases_reported_ = false;
};

}  // namespace terminal

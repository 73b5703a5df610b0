// Turns the bytes a terminal sends for keys into key events. Two dialects arrive on the same
// stream: the classic VT/xterm sequences, which report only presses (and repeats that look the
// same), and the kitty keyboard protocol, whose CSI forms carry an event type (press, repeat,
// release). Replies to our own queries (keyboard protocol flags, device attributes) arrive here
// too. The decoder is a pure function so every case can be tested as a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace terminal {

// The keys the front end can tell apart. Cursor-block keys and keypad keys are distinct where the
// terminal reports them distinctly (the kitty protocol, application keypad mode).
enum class TermKey : std::uint8_t {
  esc,
  tab,
  enter,
  kp_enter,
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  kp_up,
  kp_down,
  kp_left,
  kp_right,
  kp_home,
  kp_end,
  kp_page_up,
  kp_page_down,
};
inline constexpr int TERM_KEY_COUNT = int(TermKey::kp_page_down) + 1;

enum class KeyAction : std::uint8_t { press, repeat, release };

struct InputEvent {
  enum class Kind : std::uint8_t {
    key,                // `key`, `action`, `single_byte`
    keyboard_flags,     // reply to CSI ? u: the terminal speaks the kitty protocol; `flags`
    device_attributes,  // reply to the primary device attributes query (CSI c)
  };
  Kind kind = Kind::key;
  TermKey key = TermKey::esc;
  KeyAction action = KeyAction::press;
  // The key came as one plain byte (CR, TAB, a lone ESC): no release will ever follow it.
  bool single_byte = false;
  int flags = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Escape sequences longer than this are not keys; they are dropped unread.
inline constexpr std::size_t MAX_SEQUENCE = 64;

// Decodes as much of `bytes` as forms whole keys and replies, appending events to `out`, and
// returns how many bytes it used; the caller keeps the rest and calls again when more arrive.
// `quiet` says that no byte has arrived for a while: an unfinished sequence at the end is then
// taken as final, which is how a lone Esc is told from the start of an escape sequence.
// Unknown keys and malformed sequences are consumed without an event.
std::size_t decode_input(std::string_view bytes, bool quiet, std::vector<InputEvent>& out);

}  // namespace terminal

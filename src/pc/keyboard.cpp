#include "pc/keyboard.h"

#include <array>
#include <utility>

namespace pc {

std::optional<Set1Key> key_by_name(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Set1Key>, 20> NAMES = {{
      {"esc", keys::esc},
      {"tab", keys::tab},
      {"enter", keys::enter},
      {"kp-enter", keys::kp_enter},
      {"home", keys::home},
      {"up", keys::up},
      {"pgup", keys::pgup},
      {"left", keys::left},
      {"right", keys::right},
      {"end", keys::end},
      {"down", keys::down},
      {"pgdn", keys::pgdn},
      {"grey-home", keys::grey_home},
      {"grey-up", keys::grey_up},
      {"grey-pgup", keys::grey_pgup},
      {"grey-left", keys::grey_left},
      {"grey-right", keys::grey_right},
      {"grey-end", keys::grey_end},
      {"grey-down", keys::grey_down},
      {"grey-pgdn", keys::grey_pgdn},
  }};
  for (const auto& [n, key] : NAMES) {
    if (n == name) return key;
  }
  return std::nullopt;
}

KeyBytes key_bytes(Set1Key key, bool down) {
  KeyBytes out;
  if (key.extended) out.bytes[out.count++] = 0xE0;
  out.bytes[out.count++] = std::uint8_t(down ? key.make & 0x7F : key.make | 0x80);
  return out;
}

void KeyboardController::write_port_b(std::uint8_t value) {
  const bool high = (value & 0x80) != 0;
  if (ack_high_ && !high) ++acks_;  // bit 7 set, then cleared: one acknowledge pulse
  ack_high_ = high;
  port_b_ = value;
}

}  // namespace pc

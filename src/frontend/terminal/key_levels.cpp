#include "terminal/key_levels.h"

namespace terminal {

pc::Set1Key set1_key(TermKey key) {
  switch (key) {
    case TermKey::esc:
      return pc::keys::esc;
    case TermKey::tab:
      return pc::keys::tab;
    case TermKey::enter:
      return pc::keys::enter;
    case TermKey::kp_enter:
      return pc::keys::kp_enter;
    case TermKey::up:
      return pc::keys::grey_up;
    case TermKey::down:
      return pc::keys::grey_down;
    case TermKey::left:
      return pc::keys::grey_left;
    case TermKey::right:
      return pc::keys::grey_right;
    case TermKey::home:
      return pc::keys::grey_home;
    case TermKey::end:
      return pc::keys::grey_end;
    case TermKey::page_up:
      return pc::keys::grey_pgup;
    case TermKey::page_down:
      return pc::keys::grey_pgdn;
    case TermKey::kp_up:
      return pc::keys::up;
    case TermKey::kp_down:
      return pc::keys::down;
    case TermKey::kp_left:
      return pc::keys::left;
    case TermKey::kp_right:
      return pc::keys::right;
    case TermKey::kp_home:
      return pc::keys::home;
    case TermKey::kp_end:
      return pc::keys::end;
    case TermKey::kp_page_up:
      return pc::keys::pgup;
    case TermKey::kp_page_down:
      return pc::keys::pgdn;
  }
  return pc::keys::esc;  // not reached: every key is listed above
}

std::chrono::milliseconds synthesized_hold(TermKey key) {
  const bool acts_on_release =
      key == TermKey::esc || key == TermKey::enter || key == TermKey::kp_enter;
  return acts_on_release ? HOLD_AFTER_PRESS : HOLD_AFTER_TAP;
}

void KeyLevels::apply(const InputEvent& event, Clock::time_point now,
                      std::vector<KeyChange>& changes) {
  if (event.kind != InputEvent::Kind::key) return;
  Hold& hold = held_[std::size_t(event.key)];
  if (event.action == KeyAction::release) {
    if (hold.down) changes.push_back({event.key, false});
    hold = {};
    return;
  }
  const bool real_release_follows = releases_reported_ && !event.single_byte;
  if (!hold.down) {
    hold.down = true;
    changes.push_back({event.key, true});
    if (real_release_follows)
      hold.release_at.reset();
    else
      hold.release_at = now + synthesized_hold(event.key);
    return;
  }
  // Another press or a repeat of a key that is down: a synthesized hold is extended.
  if (hold.release_at) hold.release_at = now + HOLD_AFTER_REPEAT;
}

void KeyLevels::expire(Clock::time_point now, std::vector<KeyChange>& changes) {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    Hold& hold = held_[i];
    if (hold.down && hold.release_at && *hold.release_at <= now) {
      hold = {};
      changes.push_back({TermKey(i), false});
    }
  }
}

void KeyLevels::release_all(std::vector<KeyChange>& changes) {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (held_[i].down) changes.push_back({TermKey(i), false});
    held_[i] = {};
  }
}

std::optional<KeyLevels::Clock::time_point> KeyLevels::next_expiry() const {
  std::optional<Clock::time_point> next;
  for (const Hold& hold : held_)
    if (hold.down && hold.release_at && (!next || *hold.release_at < *next)) next = hold.release_at;
  return next;
}

}  // namespace terminal

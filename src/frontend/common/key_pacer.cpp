#include "common/key_pacer.h"

#include <algorithm>

namespace frontend {

void KeyPacer::key(pc::Set1Key key, bool down) {
  std::lock_guard lock(mutex_);
  KeyState& s = keys_[index(key)];
  if (down != s.latest()) {
    change(key, s);
  } else if (down && s.waiting == 0) {
    end_press(s);
    deliver_(key, true);
  }
}

void KeyPacer::press(pc::Set1Key key, int passes) {
  std::lock_guard lock(mutex_);
  KeyState& s = keys_[index(key)];
  if (s.latest()) return;
  s.press_passes = std::max(passes, 1);
  change(key, s);
}

bool KeyPacer::down(pc::Set1Key key) const {
  std::lock_guard lock(mutex_);
  return keys_[index(key)].latest();
}

void KeyPacer::repeat(pc::Set1Key key) {
  std::lock_guard lock(mutex_);
  const KeyState& s = keys_[index(key)];
  if (s.down && s.waiting == 0) deliver_(key, true);
}

void KeyPacer::release_all() {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].latest()) change(key_at(i), keys_[i]);
  }
}

void KeyPacer::frame_edge(std::uint64_t frame) {
  std::lock_guard lock(mutex_);
  frame_ = frame;
  if (held_back_ == 0 && presses_ == 0) return;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    KeyState& s = keys_[i];
    if (s.up_at != 0 && s.waiting == 0 && frame_ >= s.up_at) {
      give(key_at(i), s, frame_ + 1);
      continue;
    }
    if (s.waiting == 0 || frame_ < s.read_by) continue;
    --s.waiting;
    if (s.waiting == 0) --held_back_;
    give(key_at(i), s, frame_ + 1);
  }
}

bool KeyPacer::idle() const {
  std::lock_guard lock(mutex_);
  return held_back_ == 0 && presses_ == 0;
}

// A change of the key's level: out now when the level before it has been read and nothing of the
// key waits, else behind what waits.
void KeyPacer::change(pc::Set1Key key, KeyState& s) {
  if (s.waiting == 0 && frame_ >= s.read_by) {
    give(key, s, frame_ + 2);
    return;
  }
  if (s.waiting == 0) ++held_back_;
  ++s.waiting;
}

// A press given at edge F is first read by pass read_by: it is down for that pass and the
// passes after it, up at the edge that ends the last of them.
void KeyPacer::give(pc::Set1Key key, KeyState& s, std::uint64_t read_by) {
  s.down = !s.down;
  s.read_by = read_by;
  end_press(s);
  if (s.down && s.press_passes > 0) {
    s.up_at = read_by + std::uint64_t(s.press_passes) - 1;
    ++presses_;
  }
  s.press_passes = 0;
  deliver_(key, s.down);
}

void KeyPacer::end_press(KeyState& s) {
  if (s.up_at == 0) return;
  s.up_at = 0;
  --presses_;
}

}  // namespace frontend

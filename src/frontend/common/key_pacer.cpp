#include "common/key_pacer.h"

namespace frontend {
namespace {

// How often a held-back change is looked at again: a small part of a frame.
constexpr auto RECHECK = std::chrono::milliseconds(1);

}  // namespace

KeyPacer::KeyPacer(Deliver deliver, Clock::duration frame_period)
    : deliver_(std::move(deliver)), period_(frame_period) {
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

KeyPacer::~KeyPacer() {
  thread_.request_stop();
  waiting_.notify_all();
}

bool KeyPacer::due(const KeyState& s, Clock::time_point now) const {
  return !s.changed ||
         (now - s.since >= period_ && frame_.load(std::memory_order_relaxed) > s.since_frame);
}

void KeyPacer::give(pc::Set1Key key, KeyState& s, bool down, Clock::time_point now) {
  if (down != s.down) {
    s.down = down;
    s.changed = true;
    s.since = now;
    s.since_frame = frame_.load(std::memory_order_relaxed);
  }
  deliver_(key, down);
}

void KeyPacer::key(pc::Set1Key key, bool down) {
  std::lock_guard lock(mutex_);
  KeyState& s = keys_[index(key)];
  const auto now = Clock::now();
  const bool repeat = down && s.down && s.waiting.empty();
  if (repeat || (s.waiting.empty() && (down == s.down || due(s, now)))) {
    give(key, s, down, now);
    return;
  }
  if (s.waiting.empty()) ++held_back_;
  s.waiting.push_back(down);
  waiting_.notify_all();
}

void KeyPacer::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (held_back_ == 0) {
      waiting_.wait(lock, stop, [this] { return held_back_ > 0; });
      continue;
    }
    // The frame edges are not signalled: a held change is looked at again a little later.
    waiting_.wait_for(lock, stop, RECHECK, [] { return false; });
    const auto now = Clock::now();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      KeyState& s = keys_[i];
      const pc::Set1Key key{i >= 128, std::uint8_t(i & 0x7F)};
      while (!s.waiting.empty() && due(s, now)) {
        const bool down = s.waiting.front();
        s.waiting.pop_front();
        give(key, s, down, now);
        if (s.waiting.empty()) --held_back_;
      }
    }
  }
}

}  // namespace frontend

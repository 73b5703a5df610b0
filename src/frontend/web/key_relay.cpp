/*
 * Turns queued host key changes into set-1 bytes at a frame edge, using the map of held keys to
 * decide which releases go out and which return to the queue.
 */
#include "web/key_relay.h"

#include <set>

#include "common/keymap.h"
#include "pc/keyboard.h"

namespace web {
namespace {

void append(std::vector<std::uint8_t>& bytes, pc::Set1Key key, bool down) {
  const pc::KeyBytes k = pc::key_bytes(key, down);
  bytes.insert(bytes.end(), k.bytes, k.bytes + k.count);
}

}  // namespace

void KeyRelay::release_all() {
  std::set<std::uint16_t> keys;
  for (const auto& [usage, frame] : down_since_) keys.insert(usage);
  for (const HostKey& k : pending_) keys.insert(k.usage);
  // A key with a release already queued gets a second; deliver drops it, since the first has ended
  // the hold.
  for (std::uint16_t usage : keys) pending_.push_back({usage, HostKey::Change::up});
}

void KeyRelay::deliver(std::uint64_t frame, std::vector<std::uint8_t>& bytes) {
  std::set<std::uint16_t> waiting;  // keys whose earlier change is held back: the rest waits too
  std::deque<HostKey> later;
  for (const HostKey& k : pending_) {
    if (waiting.count(k.usage)) {
      later.push_back(k);
      continue;
    }
    const auto key = frontend::set1_of_usb(k.usage);
    if (!key) continue;
    const auto held = down_since_.find(k.usage);
    if (k.change == HostKey::Change::up) {
      if (held == down_since_.end()) continue;
      // Press and release both queued at edge 5: the make stores 5, so the release waits until
      // edge 6.
      if (held->second >= frame) {
        waiting.insert(k.usage);
        later.push_back(k);
        continue;
      }
      append(bytes, *key, false);
      down_since_.erase(held);
    } else {
      // A repeat keeps the first make's frame, so it cannot postpone the release.
      if (held == down_since_.end()) down_since_[k.usage] = frame;
      append(bytes, *key, true);
    }
  }
  pending_ = std::move(later);
}

}  // namespace web

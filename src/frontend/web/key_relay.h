// Host key changes to keyboard bytes, delivered at frame edges. The program reads key levels once
// a frame, so a key's release is held back until its press has gone out at an earlier edge: a
// tap shorter than a frame is still seen by the program's next pass.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace web {

struct HostKey {
  enum class Change : std::uint8_t { down, repeat, up };
  std::uint16_t usage;  // USB HID keyboard usage
  Change change;
};

class KeyRelay {
 public:
  void push(HostKey key) { pending_.push_back(key); }
  // A release for every key that is down or about to go down (focus or visibility lost).
  void release_all();
  // At the edge of frame `frame`: appends the set-1 bytes to send now. Keys the PC keyboard lacks
  // are dropped; auto-repeat sends the make code again, as the keyboard's typematic does.
  void deliver(std::uint64_t frame, std::vector<std::uint8_t>& bytes);
  bool idle() const { return pending_.empty(); }

 private:
  std::deque<HostKey> pending_;
  std::map<std::uint16_t, std::uint64_t> down_since_;  // held keys: the frame their make went out
};

}  // namespace web

// Fuzzes the terminal input decoder: any bytes, split anywhere, decode to the same events as in
// one piece, never read past the end, and drive the key levels into a consistent state.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/input_decoder.h"
#include "terminal/key_levels.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t cut = data[0] % size;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<terminal::InputEvent> whole;
  check(terminal::decode_input(bytes, true, whole) == bytes.size());

  std::vector<terminal::InputEvent> parts;
  std::string pending = bytes.substr(0, std::min(cut, bytes.size()));
  const std::size_t used = terminal::decode_input(pending, false, parts);
  check(used <= pending.size());
  pending.erase(0, used);
  pending += bytes.substr(std::min(cut, bytes.size()));
  check(terminal::decode_input(pending, true, parts) == pending.size());
  check(parts == whole);

  // Every release the levels report follows a press of the same key.
  terminal::KeyLevels levels;
  levels.set_releases_reported(data[0] & 1);
  std::vector<terminal::KeyChange> changes;
  auto now = terminal::KeyLevels::Clock::time_point{};
  for (const terminal::InputEvent& e : whole) {
    levels.apply(e, now, changes);
    now += std::chrono::milliseconds(data[0]);
    levels.expire(now, changes);
  }
  levels.release_all(changes);
  std::vector<int> down(terminal::TERM_KEY_COUNT, 0);
  for (const terminal::KeyChange& c : changes) {
    int& d = down[std::size_t(c.key)];
    check(c.down ? d == 0 : d == 1);
    d = c.down ? 1 : 0;
  }
  for (int d : down) check(d == 0);
  return 0;
}

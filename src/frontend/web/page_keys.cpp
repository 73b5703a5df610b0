#include "web/page_keys.h"

namespace web {

// The keyboard's bytes go in at this moment of the virtual clock, the frame edge.
PageKeys::PageKeys(pc::Machine& machine)
    : machine_(machine),
      pacer_([this](pc::Set1Key key, bool down) {
        const pc::KeyBytes k = pc::key_bytes(key, down);
        for (int i = 0; i < k.count; ++i) machine_.schedule_key_byte(machine_.now(), k.bytes[i]);
        sent_at_ = machine_.now();
      }),
      gestures_(pacer_) {}

void PageKeys::release_all() {
  gestures_.release_all();
  pacer_.release_all();
}

// The gestures' changes of this edge go to the pacer before it hears of the edge, as the page's
// keys do: both were given while the edge before was the latest.
void PageKeys::frame_edge(const pc::Snapshot& frame) {
  gestures_.frame_edge(frame);
  pacer_.frame_edge(frame.frame);
}

}  // namespace web

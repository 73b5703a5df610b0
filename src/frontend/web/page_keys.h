// The page's keys on their way to the PC's keyboard: the host keyboard's changes and the presses
// the gestures make, both through the key pacer, given at the frame edges of the PC, which runs on
// the page's one thread.
#pragma once

#include "common/key_pacer.h"
#include "pc/machine.h"
#include "web/gestures.h"

namespace web {

class PageKeys {
 public:
  explicit PageKeys(pc::Machine& machine);
  PageKeys(const PageKeys&) = delete;
  PageKeys& operator=(const PageKeys&) = delete;

  // The host keyboard's key changes, and the gestures, given during the frame that ends at the
  // next edge.
  frontend::KeyPacer& keyboard() { return pacer_; }
  Gestures& gestures() { return gestures_; }
  // Every key goes up and the gestures end (focus lost).
  void release_all();
  // The edge of `frame` has come: the changes due go to the keyboard.
  void frame_edge(const pc::Snapshot& frame);
  // Whether a key went to the keyboard at this moment of the PC's clock (the edge).
  bool sent() const { return sent_at_ == machine_.now(); }
  // Whether nothing is held back or under way.
  bool idle() const { return pacer_.idle() && gestures_.idle(); }

 private:
  pc::Machine& machine_;
  frontend::KeyPacer pacer_;
  Gestures gestures_;
  pc::Ticks sent_at_ = ~pc::Ticks(0);
};

}  // namespace web

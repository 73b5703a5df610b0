#include "web/gestures.h"

#include <algorithm>

#include "web/labels.h"

namespace web {
namespace {

// The keys whose action comes when they are let go.
bool acts_when_let_go(pc::Set1Key key) {
  return key.make == pc::keys::enter.make || key.make == pc::keys::esc.make;
}

}  // namespace

Gestures::Look Gestures::look_of(const pc::Snapshot& frame) {
  return {shown_cells(frame), frame.row_scan, frame.pan};
}

void Gestures::pad_down(pc::Set1Key key) {
  next_ = Request{Goal::pad, key};
}

// A touch too short to reach an edge still makes its press.
void Gestures::pad_up(pc::Set1Key key) {
  if (next_ && next_->goal == Goal::pad && next_->key == key) {
    next_->finger_on = false;
  } else if (!next_ && goal_ == Goal::pad && now_.key == key) {
    now_.finger_on = false;
  }
}

void Gestures::open_at(int col, int row) {
  Request r{Goal::open, {}};
  r.col = col;
  r.row = row;
  next_ = r;
}

void Gestures::scroll(int half_rows) {
  const auto owe = [half_rows](int& owed) {
    owed = std::clamp(owed + half_rows, -MAX_OWED, MAX_OWED);
  };
  if (next_ && next_->goal == Goal::scroll) {
    owe(next_->amount);
  } else if (!next_ && goal_ == Goal::scroll) {
    owe(now_.amount);
  } else {
    Request r{Goal::scroll, {}};
    owe(r.amount);
    next_ = r;
  }
}

void Gestures::fling(bool down) {
  next_ = Request{Goal::fling, down ? pc::keys::grey_pgdn : pc::keys::grey_pgup};
}

void Gestures::close_page() {
  next_ = Request{Goal::close, pc::keys::esc};
}

void Gestures::release_all() {
  next_.reset();
  goal_ = Goal::none;
  if (down_) let_go();
}

void Gestures::begin(const Request& r) {
  if (down_) let_go();
  goal_ = r.goal;
  now_ = r;
  pressed_ = holding_ = false;
  touched_at_ = frame_;
  item_.reset();
  steps_ = 0;
}

void Gestures::press(pc::Set1Key key, const Look& now, bool hold) {
  if (hold || acts_when_let_go(key)) {
    keys_.key(key, true);
  } else {
    keys_.press(key, PRESS_FRAMES);
  }
  down_ = key;
  before_ = last_ = now;
  still_ = 0;
}

// The next press waits an edge: the pacer would hold it back until the program has read the
// release anyway.
void Gestures::let_go() {
  keys_.key(*down_, false);
  down_.reset();
  free_from_ = frame_ + 1;
}

bool Gestures::press_over(const Look& now, bool finger_on) const {
  if (acts_when_let_go(*down_)) return !finger_on && still_ >= PRESS_FRAMES;
  return now != before_;
}

void Gestures::frame_edge(const pc::Snapshot& frame) {
  frame_ = frame.frame;
  // A press the pacer let go at the edge before: the next may go down now.
  if (down_ && !keys_.down(*down_)) {
    down_.reset();
    free_from_ = frame_;
  }
  if (next_) {
    begin(*next_);
    next_.reset();
  }
  if (goal_ == Goal::none && !down_) return;
  const Look now = look_of(frame);
  if (down_) {
    still_ = now == last_ ? still_ + 1 : 0;
  }
  switch (goal_) {
    case Goal::pad:
      step_pad(now);
      break;
    case Goal::open:
      step_open(frame, now);
      break;
    case Goal::scroll:
      step_scroll(frame, now);
      break;
    case Goal::fling:
    case Goal::close:
      step_once(frame, now, now_.key);
      break;
    case Goal::none:
      let_go();
      break;
  }
  if (down_) last_ = now;
}

// One press; then, with the finger still on after HOLD_FRAMES, the key held until it lifts.
void Gestures::step_pad(const Look& now) {
  if (down_) {
    if (holding_ ? !now_.finger_on : press_over(now, now_.finger_on)) {
      let_go();
      if (holding_) goal_ = Goal::none;
    }
    return;
  }
  if (!pressed_) {
    if (can_press()) {
      press(now_.key, now);
      pressed_ = true;
    }
    return;
  }
  if (!now_.finger_on) {
    goal_ = Goal::none;
  } else if (frame_ >= touched_at_ + HOLD_FRAMES && can_press() && !acts_when_let_go(now_.key)) {
    press(now_.key, now, true);
    holding_ = true;
  }
}

// Each press is chosen on the screen as the last one left it, so a step the program did not take
// is taken again.
void Gestures::step_open(const pc::Snapshot& frame, const Look& now) {
  if (down_) {
    if (press_over(now, false)) {
      const bool opened = acts_when_let_go(*down_);
      let_go();
      if (opened) goal_ = Goal::none;
    }
    return;
  }
  if (!can_press()) return;
  const std::optional<BarScreen> screen = BarScreen::of(frame);
  if (!item_ && screen) item_ = screen->item_at(now_.col, now_.row);
  if (!screen || !item_ || steps_++ == MAX_STEPS) {
    goal_ = Goal::none;
    return;
  }
  press(screen->key_towards(*item_).value_or(pc::keys::enter), now);
}

// Each edge whose frame changed while the key is down is one half-row step of the scroller.
void Gestures::step_scroll(const pc::Snapshot& frame, const Look& now) {
  int& owed = now_.amount;
  if (down_) {
    const bool downwards = *down_ == pc::keys::grey_down;
    if (now != last_) owed += downwards ? -1 : 1;
    if (still_ >= PRESS_FRAMES) owed = 0;  // the page's end, or a page that does not scroll
    if (downwards ? owed <= 0 : owed >= 0) let_go();
    return;
  }
  if (owed == 0) {
    goal_ = Goal::none;
    return;
  }
  if (!can_press()) return;
  if (BarScreen::of(frame)) {
    goal_ = Goal::none;
    return;
  }
  press(owed > 0 ? pc::keys::grey_down : pc::keys::grey_up, now, true);
}

void Gestures::step_once(const pc::Snapshot& frame, const Look& now, pc::Set1Key key) {
  if (down_) {
    if (press_over(now, false)) {
      let_go();
      goal_ = Goal::none;
    }
    return;
  }
  if (!can_press()) return;
  if (pressed_ || BarScreen::of(frame)) {
    goal_ = Goal::none;
    return;
  }
  press(key, now);
  pressed_ = true;
}

}  // namespace web

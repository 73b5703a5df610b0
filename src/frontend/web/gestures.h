// Touch and pointer gestures turned into the key presses a person would make. Gestures are given
// between frame edges and start at the next edge; at each edge, with the frame that ended in view,
// the key changes due go out (to the key pacer, before it hears of that edge), so a change made at
// edge F holds for the program's passes from F + 1 on.
//
// Every gesture is made of presses. A press is the key pacer's: its key down for PRESS_FRAMES
// passes at most, which take any hold-off the program is in and one pass that reads the keys, and
// let go sooner once the program has acted on it (the frame changed, its colours aside: a move of
// the bar, a scroll step): a press is never lost in a hold-off and never seen twice, however long
// a finger rests. Enter and Esc act once they are let go: their key stays down while the finger
// does, and until the frame has stood still for PRESS_FRAMES (a page's move reads no key while it
// runs).
//
// - The key pad: a touch is one press; a finger still on the key after HOLD_FRAMES (about
//   300 ms) holds the key down until it lifts, and the program repeats it at its own pace.
// - A click or tap on a label: the presses that take the bar there, one at a time as the program
//   reads them, then Enter.
// - The wheel or a finger moving on a page: Down or Up held for as many half-row steps as asked,
//   a screenful owed at most; a fling: PgDn or PgUp.
// - The page's close control: Esc.
// Scrolling, flinging and closing act on a page only, never on a bar screen (where Esc would
// end the program). A new gesture ends the one before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/key_pacer.h"
#include "pc/keyboard.h"
#include "pc/snapshot.h"
#include "web/labels.h"

namespace web {

class Gestures {
 public:
  static constexpr int PRESS_FRAMES = 8;
  static constexpr int HOLD_FRAMES = 21;
  static constexpr int MAX_OWED = 50;  // half rows: a screenful
  // Presses an opening may take: more than any way across a bar screen needs.
  static constexpr int MAX_STEPS = 16;

  // The key changes go to `keys`, from frame_edge and release_all.
  explicit Gestures(frontend::KeyPacer& keys) : keys_(keys) {}

  // A finger on the key pad's key, and off it again.
  void pad_down(pc::Set1Key key);
  void pad_up(pc::Set1Key key);
  // A click or tap on the picture's cell (col, row): the label there is opened.
  void open_at(int col, int row);
  // Half rows to scroll the page: positive down the page, negative up.
  void scroll(int half_rows);
  // A screenful further down the page, or up.
  void fling(bool down);
  void close_page();
  // Every gesture ends at once and its key goes up (the page has lost the focus).
  void release_all();

  // Edge `frame.frame` has come; `frame` is the picture it ended.
  void frame_edge(const pc::Snapshot& frame);
  // Whether no gesture is under way or waiting.
  bool idle() const { return goal_ == Goal::none && !next_ && !down_; }

 private:
  enum class Goal : std::uint8_t { none, pad, open, scroll, fling, close };
  struct Request {
    Goal goal = Goal::none;
    pc::Set1Key key;
    int col = 0, row = 0, amount = 0;
    bool finger_on = true;
  };
  // What a press watches: the frame's cells and scroll registers.
  struct Look {
    ShownCells cells{};
    std::uint8_t row_scan = 0, pan = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  static Look look_of(const pc::Snapshot& frame);

  void begin(const Request& r);
  // A press, or with `hold` the key held down until let go.
  void press(pc::Set1Key key, const Look& now, bool hold = false);
  void let_go();
  bool can_press() const { return !down_ && frame_ >= free_from_; }
  bool press_over(const Look& now, bool finger_on) const;
  void step_pad(const Look& now);
  void step_open(const pc::Snapshot& frame, const Look& now);
  void step_scroll(const pc::Snapshot& frame, const Look& now);
  void step_once(const pc::Snapshot& frame, const Look& now, pc::Set1Key key);

  frontend::KeyPacer& keys_;
  std::uint64_t frame_ = 0;  // the latest edge
  std::optional<Request> next_;
  Goal goal_ = Goal::none;
  Request now_;           // the goal under way
  bool pressed_ = false;  // its press has been made
  std::uint64_t touched_at_ = 0;
  bool holding_ = false;
  std::optional<int> item_;  // the label being opened
  int steps_ = 0;

  // The key down, and how the frame looked when it went down and at the last edge.
  std::optional<pc::Set1Key> down_;
  Look before_, last_;
  int still_ = 0;                // edges in a row at which the frame stood still
  std::uint64_t free_from_ = 0;  // the first edge at which a key may go down again
};

}  // namespace web

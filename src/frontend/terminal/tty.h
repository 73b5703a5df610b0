// The terminal the viewer draws in, reached through /dev/tty so that standard output stays free
// for the sign-off. Entering it sets raw mode, the alternate screen (where there is one), a hidden
// cursor and no line wrap; leaving it undoes all of that in a fixed order. Leaving is
// async-signal-safe, so signal handlers can leave too.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

struct TermSize {
  int columns = 0;
  int rows = 0;
};

// What entering and leaving send besides raw mode, the hidden cursor and line wrap.
struct TtyModes {
  // Both empty: the terminal has no alternate screen, and leaving clears the screen instead.
  std::string enter_alternate, leave_alternate;
  bool synchronized_update = false;  // a frame cut short is ended on leaving
  bool console_palette = false;      // the console's palette is reset on leaving
};

class Tty {
 public:
  // Opens /dev/tty (non-blocking). On failure `ok()` is false and `error()` says why.
  Tty();
  ~Tty();  // leaves the terminal if still entered, then closes it
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  int fd() const { return fd_; }
  TermSize size() const;

  // What the following enter() and leave() send.
  void configure(const TtyModes& modes);
  // Saves the terminal's modes and enters raw mode, the alternate screen (if configured), cursor
  // hidden, line wrap off. Returns false if the terminal's modes cannot be read or set.
  bool enter();
  // The kitty keyboard protocol flags are pushed (after the alternate screen is entered, since
  // each screen keeps its own stack) and will be popped on leaving.
  void push_keyboard_flags();
  bool keyboard_flags_pushed() const;
  // Sets raw mode again (after a stop, the shell may have changed the modes).
  void reapply_raw_mode();
  // Whether the terminal holds the start of a frame whose end it has not had: leaving then ends
  // the synchronized update it began, and only then (a terminal told to end an update it is not
  // in may complain).
  void note_frame_cut_short(bool cut_short);
  // Undoes enter() in this order: synchronized update ended (if one is open), scroll region reset,
  // attributes reset, cursor shown, line wrap on, keyboard protocol popped, palette reset,
  // alternate screen left (or the screen cleared), the saved modes back with pending input
  // discarded. Does nothing when not entered.
  void leave();

  // Writes all of `bytes`, waiting a short while for a blocked terminal (for the few bytes of
  // mode changes; frames go through their own non-blocking writer).
  bool write_all(std::string_view bytes);

 private:
  int fd_ = -1;
  std::string error_;
  TtyModes modes_;
};

// Async-signal-safe: leaves the terminal that is entered, if any.
void leave_terminal_from_signal();

}  // namespace terminal

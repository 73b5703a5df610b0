#include "terminal/app.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/frame_signal.h"
#include "common/live_pc.h"
#include "common/program_output.h"
#include "terminal/capabilities.h"
#include "terminal/encoder.h"
#include "terminal/frame_writer.h"
#include "terminal/input_decoder.h"
#include "terminal/key_levels.h"
#include "terminal/layout.h"
#include "terminal/signals.h"
#include "terminal/term_frame.h"
#include "terminal/tty.h"

namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An Esc byte with nothing after it for this long is the Esc key, not the start of a sequence:
// a terminal sends a key's sequence in one write, and even over ssh its bytes travel together.
constexpr milliseconds LONE_ESC_WAIT{50};
// How long the terminal has to answer the keyboard protocol and device attributes queries.
// Every terminal answers the device attributes query; only a dead line takes this long.
constexpr milliseconds QUERY_WAIT{1000};
// Where no frame signal can be made, the main loop looks for a new frame this often (a frame
// lasts about 14 ms).
constexpr milliseconds FRAME_POLL{4};

// Keyboard protocol flags query, then primary device attributes: a terminal without the kitty
// protocol answers only the second.
constexpr char QUERY_KEYBOARD[] = "\x1b[?u\x1b[c";
constexpr char QUERY_FLAGS[] = "\x1b[?u";
constexpr int FLAG_REPORT_EVENT_TYPES = 2;

constexpr int EXIT_FAILURE_STATUS = 1;

void complain(const std::string& what) {
  std::fprintf(stderr, "quillmoor-term: %s\n", what.c_str());
}

int milliseconds_until(Clock::time_point when, Clock::time_point now) {
  if (when <= now) return 0;
  return int(std::chrono::ceil<milliseconds>(when - now).count());
}

class Viewer {
 public:
  Viewer(Tty& tty, SignalWatch& signals, const Capabilities& caps)
      : tty_(tty), signals_(signals), caps_(caps), encoder_(caps.output), writer_(tty.fd()) {}

  // Asks whether the terminal speaks the kitty keyboard protocol; keys typed meanwhile are kept.
  void detect_keyboard_protocol() {
    if (!caps_.keyboard_query || !tty_.write_all(QUERY_KEYBOARD)) return;
    const auto deadline = Clock::now() + QUERY_WAIT;
    bool kitty = false;
    for (;;) {
      const auto now = Clock::now();
      if (now >= deadline) break;
      pollfd p{tty_.fd(), POLLIN, 0};
      if (::poll(&p, 1, milliseconds_until(deadline, now)) <= 0) continue;
      if (!read_input()) break;
      std::vector<InputEvent> events;
      input_.erase(0, decode_input(input_, false, events));
      bool answered = false;
      for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::keyboard_flags) kitty = true;
        if (e.kind == InputEvent::Kind::device_attributes) answered = true;
        if (e.kind == InputEvent::Kind::key) early_keys_.push_back(e);
      }
      if (answered) break;
    }
    if (kitty) {
      tty_.push_keyboard_flags();
      // Ask again: the answer says which of the flags the terminal took. Releases are trusted
      // only once it confirms event types (flag 2).
      tty_.write_all(QUERY_FLAGS);
    }
  }

  // Runs until the program ends; returns its exit status. An ending signal, or a terminal that
  // went away, ends it as Esc does, as soon as it reads the keys again; meanwhile the picture goes
  // on (a second signal leaves at once, in the signal handler).
  //
  // Each frame is drawn on the CPU thread as it is published, so that a frame costs the process
  // one wake-up; this thread sleeps until the terminal sends something, a signal comes, or a
  // frame waits for it (the terminal could not take the last one at once, or it must be drawn
  // again whole). Whatever both threads touch is used under screen_mutex_.
  std::optional<int> run(std::FILE* program_stdout) {
    const frontend::FrameSignal frames;
    frames_ = &frames;
    std::optional<frontend::LivePc> live;
    {
      const std::lock_guard lock(screen_mutex_);
      size_ = tty_.size();
      live.emplace(program_stdout, nullptr, [this](const pc::Snapshot*) { published(); });
      live_ = &*live;
    }
    for (const InputEvent& e : early_keys_) apply_key(e, Clock::now());
    early_keys_.clear();
    bool redraw = true;
    while (!live->ended()) {
      const auto now = Clock::now();
      int timeout = frames.fd() >= 0 ? -1 : int(FRAME_POLL.count());
      auto bound = [&](Clock::time_point when) {
        const int ms = milliseconds_until(when, now);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
      };
      if (!input_.empty()) bound(last_input_ + LONE_ESC_WAIT);
      if (const auto expiry = levels_.next_expiry()) bound(*expiry);
      bool blocked = false;
      {
        const std::lock_guard lock(screen_mutex_);
        blocked = writer_.blocked();
      }
      // A terminal that has gone away is not looked at again.
      const int terminal_fd = terminal_gone_ ? -1 : tty_.fd();
      pollfd fds[3] = {{terminal_fd, short(POLLIN | (blocked ? POLLOUT : 0)), 0},
                       {signals_.fd(), POLLIN, 0},
                       {frames.fd(), POLLIN, 0}};
      ::poll(fds, 3, timeout);
      if (fds[2].revents & POLLIN) frames.clear();

      std::vector<int> arrived;
      signals_.take(arrived);
      const std::lock_guard lock(screen_mutex_);
      for (const int sig : arrived) {
        if (SignalWatch::ends(sig)) end_as_user();
        if (sig == SIGWINCH) redraw = true;
        if (sig == SIGTSTP) suspend();
        if (sig == SIGTSTP || sig == SIGCONT) {
          tty_.reapply_raw_mode();
          redraw = true;
        }
      }
      if (redraw) {
        size_ = tty_.size();
        encoder_.invalidate();
        notice_shown_ = false;
      }

      // A terminal that has gone away (read at its end, write refused) is a hangup.
      if ((fds[0].revents & (POLLIN | POLLHUP)) && !read_input()) lose_terminal();
      if (terminal_gone_) continue;
      handle_input(Clock::now());

      if (writer_.blocked()) flush();
      if (writer_.broken()) lose_terminal();
      // Frames that come while the terminal is blocked replace each other; the newest is drawn
      // once it can take more.
      draw_newest(redraw);
      redraw = false;
    }
    {
      const std::lock_guard lock(screen_mutex_);
      live_ = nullptr;
    }
    const std::optional<int> status = live->exit_status();
    live.reset();
    frames_ = nullptr;
    return status;
  }

 private:
  // The CPU thread: a frame has been published, or the program has ended.
  void published() {
    {
      const std::lock_guard lock(screen_mutex_);
      if (live_ && !terminal_gone_) {
        draw_newest(false);
        // Nothing for this thread to do unless the frame waits for the terminal to drain, or the
        // program has ended.
        if (!writer_.blocked() && !live_->ended()) return;
      }
    }
    if (frames_) frames_->raise();
  }

  // Takes the newest frame, if there is one, and draws it unless the terminal is still taking
  // the one before; `redraw` draws the last one again whole. Under screen_mutex_.
  void draw_newest(bool redraw) {
    if (live_->take_frame(snapshot_)) have_frame_ = undrawn_ = true;
    if (!writer_.blocked() && have_frame_ && (undrawn_ || redraw)) {
      draw();
      undrawn_ = false;
    }
  }

  // False when the terminal has gone away.
  bool read_input() {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(tty_.fd(), buf, sizeof buf);
      if (n > 0) {
        input_.append(buf, std::size_t(n));
        last_input_ = Clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && errno == EAGAIN;
    }
  }

  void handle_input(Clock::time_point now) {
    std::vector<InputEvent> events;
    const bool quiet = now - last_input_ >= LONE_ESC_WAIT;
    input_.erase(0, decode_input(input_, quiet, events));
    for (const InputEvent& e : events) apply_key(e, now);
    std::vector<KeyChange> changes;
    levels_.expire(now, changes);
    deliver(changes);
  }

  void apply_key(const InputEvent& e, Clock::time_point now) {
    if (e.kind == InputEvent::Kind::keyboard_flags && tty_.keyboard_flags_pushed())
      levels_.set_releases_reported((e.flags & FLAG_REPORT_EVENT_TYPES) != 0);
    std::vector<KeyChange> changes;
    levels_.apply(e, now, changes);
    deliver(changes);
  }

  void deliver(const std::vector<KeyChange>& changes) {
    if (ending_) return;
    for (const KeyChange& c : changes) live_->key(set1_key(c.key), c.down);
  }

  void release_all() {
    std::vector<KeyChange> changes;
    levels_.release_all(changes);
    deliver(changes);
  }

  void draw() {
    if (!picture_fits(size_)) {
      if (!notice_shown_) send(size_notice(size_, caps_.output.synchronized_update));
      notice_shown_ = true;
      encoder_.invalidate();
      return;
    }
    encoder_.set_placement(centred(size_));
    std::string bytes;
    if (encoder_.encode(compose(snapshot_), bytes) > 0) send(std::move(bytes));
  }

  // Every frame is one synchronized update; the terminal is told whether one is left open.
  void send(std::string bytes) {
    writer_.send(std::move(bytes));
    tty_.note_frame_cut_short(writer_.cut_short());
  }
  void flush() {
    writer_.flush();
    tty_.note_frame_cut_short(writer_.cut_short());
  }

  // SIGTSTP: give the terminal back, stop, and take it again when continued. Keys held now are
  // released first: while stopped we hear nothing of them.
  void suspend() {
    release_all();
    writer_.drop();
    const bool flags = tty_.keyboard_flags_pushed();
    tty_.leave();
    signals_.stop_self();
    tty_.enter();
    if (flags) tty_.push_keyboard_flags();
  }

  // Ends the program as Esc does (for ending signals and a lost terminal); keys typed after it
  // are not given to the program.
  void end_as_user() {
    if (ending_) return;
    release_all();
    ending_ = true;
    live_->ask_to_end();
  }

  void lose_terminal() {
    terminal_gone_ = true;
    writer_.drop();
    end_as_user();
  }

  Tty& tty_;
  SignalWatch& signals_;
  const Capabilities& caps_;
  FrameEncoder encoder_;
  FrameWriter writer_;
  KeyLevels levels_;
  // The CPU thread draws while this thread handles input: what both use, under this lock.
  std::mutex screen_mutex_;
  frontend::LivePc* live_ = nullptr;
  const frontend::FrameSignal* frames_ = nullptr;
  std::string input_;
  Clock::time_point last_input_{};
  std::vector<InputEvent> early_keys_;
  pc::Snapshot snapshot_{};
  bool have_frame_ = false;
  bool undrawn_ = false;
  TermSize size_{};
  bool notice_shown_ = false;
  bool ending_ = false;
  bool terminal_gone_ = false;
};

}  // namespace

int run(int, char**) {
  Tty tty;
  if (!tty.ok()) {
    complain("no terminal to draw in (" + tty.error() +
             "): run it in a terminal; over ssh use ssh -t");
    return EXIT_FAILURE_STATUS;
  }
  const Environment env = current_environment();
  std::string refusal;
  const auto caps = decide_capabilities(read_terminfo(env.term, tty.fd()), env, refusal);
  if (!caps) {
    complain(refusal);
    return EXIT_FAILURE_STATUS;
  }
  tty.configure({caps->enter_alternate, caps->leave_alternate, caps->output.synchronized_update,
                 caps->output.console_palette});
  SignalWatch signals;
  if (!signals.ok()) {
    complain("cannot watch signals");
    return EXIT_FAILURE_STATUS;
  }
  frontend::ProgramOutput program_output;
  if (!program_output.file()) {
    complain("cannot collect the program's output");
    return EXIT_FAILURE_STATUS;
  }
  if (!tty.enter()) {
    complain(tty.error());
    return EXIT_FAILURE_STATUS;
  }
  std::optional<int> status;
  {
    Viewer viewer(tty, signals, *caps);
    viewer.detect_keyboard_protocol();
    status = viewer.run(program_output.file());
  }
  tty.leave();
  if (!status) return EXIT_FAILURE_STATUS;
  // The sign-off, now that the terminal is itself again; failing to write it is a failure.
  if (!program_output.pass_on()) return EXIT_FAILURE_STATUS;
  return *status;
}

}  // namespace terminal

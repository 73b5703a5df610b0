#include "window/live_window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "art/printable.h"
#include "common/frame_signal.h"
#include "common/keymap.h"
#include "common/live_pc.h"
#include "common/output_file.h"
#include "render/console_font.h"
#include "render/damage.h"
#include "render/rasterizer.h"

namespace window {
namespace {

using Clock = std::chrono::steady_clock;

// Counts SIGINT, SIGTERM, SIGHUP and SIGQUIT, on whichever thread takes them; lock-free, so a
// handler may add.
std::atomic<int> end_signals{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_end_signal(int) {
  end_signals.fetch_add(1);
}

// The program is asked to end when the user closes the window or the process gets one of the
// ending signals: the window goes at once, and the program leaves through its own shutdown as
// soon as it reads the keys again. A second close or signal does not wait for it.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int EXIT_STOPPED = 1;
// Longest sleep between looks at the window's events while no frame comes, where the display's
// events cannot be waited for.
constexpr auto EVENT_POLL = std::chrono::milliseconds(4);
// Where they can, and the window's thread draws the frames: the wait ends on an event or a frame;
// this only bounds it.
constexpr auto EVENT_WAIT = std::chrono::milliseconds(100);

using frontend::FrameSignal;

struct FrameRecord {
  std::uint64_t frame;
  std::int64_t taken_ns, drawn_ns, shown_ns;  // steady clock; 0: not drawn, no change
};

std::int64_t ns(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

void write_frame_log(const Options& options, const PictureWindow& screen,
                     const std::vector<frontend::FrameEdge>& edges,
                     const std::vector<FrameRecord>& frames) {
  std::string log;
  log.reserve((edges.size() + frames.size()) * 48 + 1024);
  auto line = [&](const char* format, auto... values) {
    char text[256];
    const int n = std::snprintf(text, sizeof text, format, values...);
    if (n > 0) log.append(text, std::min(std::size_t(n), sizeof text - 1));
  };
  // The two clocks side by side, so that steady times can be set against the wall clock.
  const auto wall = std::chrono::system_clock::now();
  const auto steady = Clock::now();
  line("clock %lld %lld\n",
       static_cast<long long>(
           std::chrono::duration_cast<std::chrono::nanoseconds>(wall.time_since_epoch()).count()),
       static_cast<long long>(ns(steady)));
  line("started %lld\n", static_cast<long long>(ns(options.started)));
  line("renderer %s vsync %d\n", screen.drawing_path().c_str(),
       screen.synchronised_to_refresh() ? 1 : 0);
  for (const StartStep& step : options.start_steps) {
    line("step %s %lld\n", step.name, static_cast<long long>(ns(step.done)));
  }
  for (const frontend::FrameEdge& e : edges) {
    line("edge %llu %lld\n", static_cast<unsigned long long>(e.frame),
         static_cast<long long>(ns(e.published)));
  }
  for (const FrameRecord& f : frames) {
    line("frame %llu %lld %lld %lld\n", static_cast<unsigned long long>(f.frame),
         static_cast<long long>(f.taken_ns), static_cast<long long>(f.drawn_ns),
         static_cast<long long>(f.shown_ns));
  }
  frontend::OutputError error;
  if (!frontend::write_output(options.frame_log, log.data(), log.size(), error)) {
    std::fprintf(stderr, "quillmoor: cannot write %s: %s\n",
                 art::printable(options.frame_log).c_str(), error.reason().c_str());
  }
}

bool is_enter(SDL_Scancode code) {
  return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
}

// Draws the program's frames. Where the window's way of drawing may be used from any thread (the
// X canvas), each frame is drawn on the CPU thread as soon as it is published, so that a frame
// costs the process one wake-up; otherwise the window's thread is woken to draw it. Every use of
// the window's picture happens under the one lock.
class Presenter {
 public:
  Presenter(PictureWindow& screen, Options& options, std::vector<FrameRecord>* log,
            const FrameSignal& wake)
      : screen_(screen),
        options_(options),
        log_(log),
        wake_(wake),
        direct_(screen.drawn_from_any_thread()),
        rasterizer_(render::console_font()) {
    options.note("font");
  }

  void attach(frontend::LivePc* live) {
    const std::lock_guard lock(mutex_);
    live_ = live;
  }
  // No drawing after this (the window has gone, or the PC goes).
  void stop() {
    const std::lock_guard lock(mutex_);
    live_ = nullptr;
  }
  // Whether frames are drawn where they are published: the window's thread draws them only
  // after a change of the window.
  bool direct() const { return direct_; }

  // The CPU thread: `frame` has been published, or the program has ended (nullptr).
  void published(const pc::Snapshot* frame) {
    if (direct_ && frame) {
      const std::lock_guard lock(mutex_);
      if (live_) {
        draw_frame(*frame, false);
        return;
      }
    }
    wake_.raise();
  }
  // The window's thread: draws the newest frame if it is new, and all of the window again when
  // `redraw` (after an expose, a resize).
  void draw(bool redraw) {
    const std::lock_guard lock(mutex_);
    if (live_) draw_newest(redraw);
  }
  // The window's thread: `change` alters the window (full screen, its size), under the lock.
  template <typename Change>
  void change_window(Change change) {
    const std::lock_guard lock(mutex_);
    change();
  }

 private:
  void draw_newest(bool redraw) {
    if (live_->take_frame(snapshot_)) {
      draw_frame(snapshot_, redraw);
    } else if (redraw && shown_) {
      screen_.show_all(picture_);
    }
  }

  void draw_frame(const pc::Snapshot& frame, bool redraw) {
    FrameRecord record{frame.frame, ns(Clock::now()), 0, 0};
    // Only what changed since the frame on the screen is drawn and sent; a frame that changes
    // nothing costs nothing.
    const render::Damage damage =
        shown_ ? render::damage_between(*shown_, frame) : render::Damage::everything();
    if (!damage.empty() || redraw) {
      rasterizer_.draw(frame, picture_, damage);
      if (!shown_) options_.note("first raster");
      changed_ = damage.areas(frame);
      record.drawn_ns = ns(Clock::now());
      screen_.show(picture_, changed_);
      record.shown_ns = ns(Clock::now());
      shown_ = frame;
    }
    if (log_) log_->push_back(record);
  }

  PictureWindow& screen_;
  Options& options_;
  std::vector<FrameRecord>* log_;
  const FrameSignal& wake_;
  const bool direct_;
  std::mutex mutex_;
  frontend::LivePc* live_ = nullptr;
  const render::Rasterizer rasterizer_;
  render::Picture picture_{render::VGA_WIDTH, render::VGA_HEIGHT};
  pc::Snapshot snapshot_;
  std::optional<pc::Snapshot> shown_;  // the frame on the screen
  std::vector<render::Rect> changed_;
};

// Gives the program the keys and takes the window's events until the program has ended; returns
// the exit status.
// The ending signals stay blocked on this thread except while it sleeps, in ppoll with
// `sleeping_mask`: one that comes is never missed between the look at the count and the sleep.
int show(frontend::LivePc& live, const FrameSignal& frames, PictureWindow& screen,
         Presenter& presenter, const sigset_t& sleeping_mask) {
  auto sleep = [&](pollfd* fds, nfds_t count, std::optional<std::chrono::milliseconds> most) {
    timespec limit{};
    if (most) limit = {time_t(most->count() / 1000), long(most->count() % 1000) * 1000000L};
    return ppoll(fds, count, most ? &limit : nullptr, &sleeping_mask);
  };
  bool ending = false;
  int signals_seen = 0;

  bool redraw = false;
  // Whether the display may have sent something since events were last read: SDL is asked to
  // read it only then, not on every frame.
  bool display_spoke = true;
  auto next_event = [&](SDL_Event& e) {
    if (display_spoke) return SDL_PollEvent(&e) == 1;
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
  };
  for (;;) {
    SDL_Event e;
    bool close = false;
    while (next_event(e)) {
      switch (e.type) {
        case SDL_QUIT:
          close = true;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              close = true;
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              live.release_all();  // the keys' releases go to another window now
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              presenter.change_window([&] { screen.invalidate(); });
              redraw = true;
              break;
            default:
              break;
          }
          break;
        case SDL_KEYDOWN: {
          const SDL_Scancode code = e.key.keysym.scancode;
          // Host keys: F11 and Alt+Enter switch full screen and never reach the PC.
          if (code == SDL_SCANCODE_F11 || (is_enter(code) && (e.key.keysym.mod & KMOD_ALT))) {
            if (!e.key.repeat) presenter.change_window([&] { screen.toggle_fullscreen(); });
            break;
          }
          // A typematic repeat sends the make code again; the pacer knows the keys that are down.
          if (const auto key = frontend::set1_of_usb(std::uint16_t(code))) {
            if (e.key.repeat) {
              live.repeat(*key);
            } else {
              live.key(*key, true);
            }
          }
          break;
        }
        case SDL_KEYUP:
          if (const auto key = frontend::set1_of_usb(std::uint16_t(e.key.keysym.scancode))) {
            live.key(*key, false);
          }
          break;
        case SDL_SYSWMEVENT:
          close = close || screen.gone(e);  // another client destroyed the window
          break;
        default:
          break;
      }
    }
    if (ending && (close || end_signals.load() > signals_seen)) return EXIT_STOPPED;
    if (!ending && (close || end_signals.load() > 0 || screen.gone())) {
      live.release_all();
      presenter.stop();
      screen.hide();
      live.ask_to_end();
      ending = true;
      signals_seen = end_signals.load();
    }
    if (live.ended()) return live.exit_status().value_or(1);
    if (ending) {
      // Nothing to show any more: only the end, or a second close or signal, is waited for.
      sleep(nullptr, 0, EVENT_POLL);
      continue;
    }

    if (!presenter.direct() || redraw) {
      presenter.draw(redraw);
      redraw = false;
    }
    // Sleep until the display has an event or a frame comes that this thread draws (or the
    // program ends): not at all while events are already read and waiting.
    if (screen.event_fd() >= 0 && frames.fd() >= 0) {
      display_spoke = true;
      if (!screen.events_waiting()) {
        pollfd fds[2] = {{screen.event_fd(), POLLIN, 0}, {frames.fd(), POLLIN, 0}};
        const int ready =
            sleep(fds, 2, presenter.direct() ? std::nullopt : std::optional(EVENT_WAIT));
        if (ready > 0 && (fds[1].revents & POLLIN)) frames.clear();
        display_spoke = ready <= 0 || fds[0].revents != 0;
      }
    } else {
      // The display's events cannot be waited for: looked at every EVENT_POLL.
      pollfd fd{frames.fd(), POLLIN, 0};
      if (sleep(&fd, frames.fd() >= 0 ? 1 : 0, EVENT_POLL) > 0) frames.clear();
    }
  }
}

}  // namespace

int run_live(PictureWindow& screen, Options& options) {
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  for (int signal : ENDING_SIGNALS) sigaction(signal, &action, nullptr);

  const bool logging = !options.frame_log.empty();
  std::vector<frontend::FrameEdge> edges;
  std::vector<FrameRecord> log;
  if (logging) {
    edges.reserve(1 << 16);
    log.reserve(1 << 16);
  }
  int status = 1;
  {
    // The CPU thread starts with the ending signals blocked, so that this thread takes them, as
    // it sleeps.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    const FrameSignal frames;
    Presenter presenter(screen, options, logging ? &log : nullptr, frames);
    frontend::LivePc live(stdout, logging ? &edges : nullptr,
                          [&presenter](const pc::Snapshot* frame) { presenter.published(frame); });
    presenter.attach(&live);
    status = show(live, frames, screen, presenter, previous);
    presenter.stop();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  if (logging) write_frame_log(options, screen, edges, log);
  return status;
}

}  // namespace window

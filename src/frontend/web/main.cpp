// quillmoor in a browser page. The program runs on the emulated PC as everywhere else; its waits
// end in the page's sleep at each frame edge, which hands control back to the browser until the
// frame is due on the real-time clock. Key changes from the page go in at frame edges, through
// the key pacer the window and the terminal use, and so do the presses the page's gestures make
// (the key pad, a click on a label, scrolling a page). Out of sight the page runs no frames.
//
// Files the user drops onto the page (or chooses with its file control) end the run and start the
// program again on them, through its file list, as `quillmoor FILE...` does (a .zip as a folder,
// a file that cannot be shown listed with the reason); a drop of which nothing can be shown
// leaves the run as it is and the page shows why. "start again" returns to the release.
//
// With `--frame N [--keys SCRIPT] [--open 1]` (the page's URL parameters) it runs on the virtual
// clock instead, as quillmoor-capture does (with --open, on the files the page is given first),
// shows frame N and stops there: the tests compare it with the capture tool's picture of the same
// frame.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/key_pacer.h"
#include "common/keymap.h"
#include "common/opened_files.h"
#include "common/options.h"
#include "common/program_output.h"
#include "common/virtual_run.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "render/console_font.h"
#include "shell/main.h"
#include "web/dos_output.h"
#include "web/frame_clock.h"
#include "web/labels.h"
#include "web/page.h"
#include "web/page_keys.h"
#include "web/screen.h"

namespace {

constexpr std::uint64_t NEVER = ~std::uint64_t(0);

// Returns whether the picture changed.
bool show(web::Screen& screen, const pc::Snapshot& frame) {
  const web::RowSpan rows = screen.show(frame);
  if (rows.empty()) return false;
  web::page::show_rows(screen.rgba(), screen.width(), screen.height(), rows.first, rows.end,
                       screen.shown());
  return true;
}

// The files given to the page, opened for the program: every one is listed, one that cannot be
// shown with the reason. nullptr when not one can be shown, and the page then shows the lines
// that say why.
std::unique_ptr<frontend::OpenedFiles> open_given_files() {
  std::string refusal;
  std::unique_ptr<frontend::OpenedFiles> files;
  try {
    files = frontend::open_files(web::page::take_files(), "", refusal);
  } catch (const std::bad_alloc&) {
    refusal = "too large to open in this page";
  }
  web::page::show_message(files ? "" : refusal);
  return files;
}

// Each frame edge waits for its moment on the real-time clock (while the picture changes, for the
// page's animation frame that shows it), then the newest picture goes to the page and the key
// changes seen meanwhile go to the keyboard, paced to the program's frames.
//
// A picture that has stayed the same for a while and cannot change by itself (no cursor, nothing
// blinking: a still page) next changes on a key, so the page dozes until a key comes, waking
// every DOZE_MS at least; the frames that fell due meanwhile then run at once to catch up, well
// within the clock's lag limit. An idle viewer on a still page so costs a few wake-ups a second.
// A page out of sight runs no frame until it is in sight again; the clock then starts afresh.
class PacedFrames : public pc::FrameSink {
 public:
  static constexpr int QUIET_FRAMES = 8;
  static constexpr double DOZE_MS = 100.0;
  static constexpr double HIDDEN_DOZE_MS = 1000.0;

  PacedFrames(pc::Machine& machine, web::Screen& screen)
      : machine_(machine),
        screen_(screen),
        clock_(machine.now(), web::page::now_ms()),
        keys_(machine) {}

  std::uint64_t next_wanted(std::uint64_t frame) const override { return frame; }

  void frame(const pc::Snapshot& picture) override {
    while (web::page::hidden()) web::page::doze_ms(HIDDEN_DOZE_MS);
    const double wait = clock_.wait_ms(machine_.now(), web::page::now_ms());
    if (wait > 0) web::page::sleep_ms(wait);
    web::page::frame_edge(picture.frame);
    unchanged_ = show(screen_, picture) ? 0 : unchanged_ + 1;
    show_labels(picture);
    // The page's keys and gestures came during the frame that ends here: they go in before the
    // pacer hears of this edge, as keys given while the edge before was the latest.
    while (auto key = web::page::take_key()) give(*key);
    while (auto gesture = web::page::take_gesture()) give(*gesture);
    if (web::page::focus_lost()) keys_.release_all();
    keys_.frame_edge(picture);
    // Files given meanwhile end this run at its next wait; the next run shows them.
    if (!given_ && web::page::files_waiting()) {
      given_ = open_given_files();
      if (given_) {
        machine_.request_stop();
        return;
      }
    }
    // Only when on time: the frames run to catch up after a doze must not doze again.
    if (wait > 0 && unchanged_ >= QUIET_FRAMES && !keys_.sent() && keys_.idle() &&
        screen_.timeless()) {
      web::page::doze_ms(DOZE_MS);
    }
  }

  web::FrameClock& clock() { return clock_; }
  std::unique_ptr<frontend::OpenedFiles> take_given() { return std::move(given_); }

 private:
  // Keys the PC keyboard lacks, and the host's own, are dropped.
  void give(web::page::HostKey k) {
    const auto key = frontend::set1_of_usb(k.usage);
    if (!key) return;
    switch (k.change) {
      case web::page::HostKey::Change::down:
        keys_.keyboard().key(*key, true);
        break;
      case web::page::HostKey::Change::repeat:
        keys_.keyboard().repeat(*key);
        break;
      case web::page::HostKey::Change::up:
        keys_.keyboard().key(*key, false);
        break;
    }
  }

  void give(web::page::Gesture g) {
    using Kind = web::page::Gesture::Kind;
    web::Gestures& gestures = keys_.gestures();
    switch (g.kind) {
      case Kind::pad_down:
      case Kind::pad_up:
        if (const auto key = frontend::set1_of_usb(std::uint16_t(g.value))) {
          if (g.kind == Kind::pad_down) {
            gestures.pad_down(*key);
          } else {
            gestures.pad_up(*key);
          }
        }
        break;
      case Kind::open_at:
        gestures.open_at(g.value & 0xFF, g.value >> 8);
        break;
      case Kind::scroll:
        gestures.scroll(g.value);
        break;
      case Kind::fling:
        gestures.fling(g.value != 0);
        break;
      case Kind::close_page:
        gestures.close_page();
        break;
    }
  }

  // The page hears of the labels when the screen's cells change (the bar's colour alone does not
  // move a label).
  void show_labels(const pc::Snapshot& picture) {
    web::ShownCells cells = web::shown_cells(picture);
    if (labels_known_ && cells == labels_cells_) return;
    labels_cells_ = cells;
    std::optional<web::BarScreen> screen = web::BarScreen::of(picture);
    if (labels_known_ && screen == labels_) return;
    labels_known_ = true;
    labels_ = std::move(screen);
    web::page::show_labels(labels_);
  }

  pc::Machine& machine_;
  web::Screen& screen_;
  web::FrameClock clock_;
  web::PageKeys keys_;
  int unchanged_ = 0;  // frames in a row whose picture did not change
  std::unique_ptr<frontend::OpenedFiles> given_;
  bool labels_known_ = false;
  web::ShownCells labels_cells_{};
  std::optional<web::BarScreen> labels_;
};

void install(const frontend::OpenedFiles* files) {
  if (files) {
    files->install();
  } else {
    frontend::OpenedFiles::uninstall();
  }
}

// One run of the program in real time, on `files` (none: the release), then the screen DOS leaves
// until the page asks for another run. Only the cursor's blink changes it, every eighth frame: the
// page dozes between. Returns the files to run on next: nullptr for the release.
std::unique_ptr<frontend::OpenedFiles> run_live(web::Screen& screen,
                                                const frontend::OpenedFiles* files) {
  frontend::ProgramOutput output;
  pc::Machine machine(pc::Clock::virtual_time);
  machine.set_stdout(output.file());
  PacedFrames frames(machine, screen);
  machine.attach_frames(&frames);
  char name[] = "quillmoor";
  char* argv[] = {name, nullptr};
  char* envp[] = {nullptr};
  install(files);
  web::page::program_started();
  try {
    machine.run(quillmoor::program_start, 1, argv, envp);
  } catch (const pc::Stopped&) {
    machine.attach_frames(nullptr);
    return frames.take_given();
  }
  machine.attach_frames(nullptr);

  pc::Snapshot prompt = web::with_dos_output(machine.snapshot(), output.text());
  web::page::program_ended();
  for (std::uint64_t f = (machine.frame() | 7) + 1;; f += 8) {
    for (;;) {
      if (web::page::restart_requested()) return nullptr;
      if (web::page::files_waiting()) {
        if (auto given = open_given_files()) return given;
      }
      if (web::page::hidden()) {
        web::page::doze_ms(PacedFrames::HIDDEN_DOZE_MS);
        continue;
      }
      const double wait = frames.clock().wait_ms(pc::frame_start(f), web::page::now_ms());
      if (wait <= 0) break;
      web::page::doze_ms(wait);
    }
    while (web::page::take_key()) {
    }
    while (web::page::take_gesture()) {
    }
    prompt.frame = f;
    show(screen, prompt);
  }
}

// The virtual clock: the picture of one frame, exactly as the capture tool makes it, by the
// runner it uses.
int run_test(web::Screen& screen, std::uint64_t wanted, std::string_view script,
             const frontend::OpenedFiles* files) {
  frontend::SessionOptions options;
  std::string bad_word;
  if (!frontend::parse_key_script(script, options.keys, bad_word)) {
    std::fprintf(stderr, "quillmoor: bad key script near \"%s\"\n", bad_word.c_str());
    return 2;
  }
  frontend::ProgramOutput output;
  options.program_stdout = output.file();
  options.picture_frames = {wanted};
  options.max_frames = wanted + 1;
  options.files = files;
  // A frame after the program's end: the screen as it was left.
  show(screen, frontend::picture_of(frontend::run_session(options), wanted));
  web::page::test_frame_shown(wanted);
  return 0;
}

// A test frame further on than this is refused: the page would run virtual time for minutes.
constexpr std::uint64_t MAX_TEST_FRAME = 1'000'000;

}  // namespace

int main(int argc, char** argv) {
  web::Screen screen(render::console_font());
  // The page's URL parameters; what the page does not know it leaves out, and so does this.
  std::string script;
  std::uint64_t test_frame = NEVER;
  bool open = false;
  frontend::OptionTable options("quillmoor", "", frontend::OptionTable::Unknown::ignore);
  options.value("--keys", script)
      .value("--frame",
             [&](std::string_view v) {
               test_frame = std::strtoull(std::string(v).c_str(), nullptr, 10);
               return frontend::OptionTable::Refusal();
             })
      .value("--open", [&](std::string_view v) {
        open = v == "1";
        return frontend::OptionTable::Refusal();
      });
  if (const auto status = options.parse(argc, argv)) return *status;
  if (test_frame != NEVER) {
    if (test_frame > MAX_TEST_FRAME) {
      std::fprintf(stderr, "quillmoor: test frame over %llu\n", (unsigned long long)MAX_TEST_FRAME);
      return 2;
    }
    // The test's files first; a refused set is shown and the page waits for the next.
    std::unique_ptr<frontend::OpenedFiles> files;
    while (open && !files) {
      while (!web::page::files_waiting()) web::page::doze_ms(100.0);
      files = open_given_files();
    }
    return run_test(screen, test_frame, script, files.get());
  }
  std::unique_ptr<frontend::OpenedFiles> files;
  for (;;) {
    std::unique_ptr<frontend::OpenedFiles> next = run_live(screen, files.get());
    screen.reset();
    files = std::move(next);
  }
}

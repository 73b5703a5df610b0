// The window front end for real: quillmoor under its own Xvfb server, keys from xdotool,
// screenshots from ImageMagick's import, compared with what the rasterizer draws for the same
// frames on the virtual clock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"
#include "support/png_decode.h"
#include "support/process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using render::Picture;
using render::Rect;

constexpr char SIGN_OFF[] = "quillmoor 1997\n\n";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A child process with its standard output and error in files.
class Child {
 public:
  // `env`: NAME=VALUE settings on top of this process's environment.
  Child(const std::vector<std::string>& args, const std::string& name,
        const std::vector<std::string>& env = {}) {
    out_ = ::testing::TempDir() + "/" + name + ".out";
    err_ = ::testing::TempDir() + "/" + name + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGTERM);
      if (!wait(3000ms)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status once the process has ended within `timeout`; -signal if a signal ended it.
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      int raw = 0;
      const pid_t r = waitpid(pid_, &raw, WNOHANG);
      if (r == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
      } else if (std::chrono::steady_clock::now() > deadline) {
        break;
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return status_;
  }
  bool running() { return !wait(0ms); }
  std::string out() const { return slurp(out_); }
  std::string err() const { return slurp(err_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_, err_;
};

// Runs a shell command and returns its standard output.
std::string shell(const std::string& command) {
  return support::shell_output(command);
}

// Its own X server for the whole suite, on a display number it picks itself.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    child_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1200x24",
                                 "-nolisten", "tcp", "-noreset"},
        "xvfb");
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Child> child_;
  std::string display_;
};

struct Screenshot {
  Picture picture;
  bool ok = false;
};

// What the program shows at `frame` for a key script, drawn by the rasterizer; and the pixels
// drawn in colour 2, the one colour that changes with time on the menu (the pulsing bar).
struct Expected {
  Picture picture;
  std::vector<bool> colour2;
  pc::Snapshot snapshot;
};

Expected expected_frame(const std::string& keys, std::uint64_t frame) {
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  options.picture_frames = {frame};
  options.max_frames = frame + 1;
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  const render::Rasterizer rasterizer(render::console_font());
  Expected e;
  e.snapshot = frontend::picture_of(result, frame);
  e.picture = rasterizer.draw(e.snapshot);
  pc::Snapshot other = e.snapshot;
  other.colours[2] = {63, 0, 63};
  if (other.colours[2] == e.snapshot.colours[2]) other.colours[2] = {0, 63, 0};
  const Picture changed = rasterizer.draw(other);
  e.colour2.resize(e.picture.pixels.size());
  for (std::size_t i = 0; i < e.colour2.size(); ++i) {
    e.colour2[i] = changed.pixels[i] != e.picture.pixels[i];
  }
  return e;
}

int channel_diff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  }
  return d;
}

// Compares the screenshot of a window with the expected frame: the picture must fill `area`
// (sharply scaled), everything around it must be black, and the pixels in colour 2 are left out
// (they are checked separately). Returns a description of the first failure, or "".
std::string compare(const Picture& shot, const Rect& area, const Expected& e) {
  const Picture want = render::sharp_scale(e.picture, area.w, area.h);
  std::size_t checked = 0, off = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      if (!inside) {
        if (shot.at(x, y) != 0) {
          return "letterbox not black at " + std::to_string(x) + "," + std::to_string(y);
        }
        continue;
      }
      // Leave out colour 2 and one source pixel around it (scaling blends the edges). The
      // frame is 720 wide, or 640 in 8-dot text.
      const int width = e.picture.width;
      const int sx = (x - area.x) * width / area.w;
      const int sy = (y - area.y) * render::VGA_HEIGHT / area.h;
      bool near2 = false;
      for (int dy = -1; dy <= 1 && !near2; ++dy) {
        for (int dx = -1; dx <= 1 && !near2; ++dx) {
          const int px = std::clamp(sx + dx, 0, width - 1);
          const int py = std::clamp(sy + dy, 0, render::VGA_HEIGHT - 1);
          near2 = e.colour2[std::size_t(py) * std::size_t(width) + std::size_t(px)];
        }
      }
      if (near2) continue;
      ++checked;
      if (channel_diff(shot.at(x, y), want.at(x - area.x, y - area.y)) > 48) ++off;
    }
  }
  // Linear filtering in the window and in the expected picture may round seams differently.
  if (off * 100 > checked) {
    return std::to_string(off) + " of " + std::to_string(checked) + " pixels differ";
  }
  return "";
}

// In an AddressSanitizer build quillmoor's leaks are checked, but for libdbus's; under
// ThreadSanitizer, what Mesa's own threads do is left out (see the files).
const bool known_reports_suppressed = [] {
  setenv("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS, 0);
  setenv("TSAN_OPTIONS", "suppressions=" TSAN_SUPPRESSIONS, 0);
  return true;
}();

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new XServer();
    if (!server_->display().empty()) setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override { ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start"; }

  // Starts quillmoor and waits for its window; returns the window id.
  std::string start(std::unique_ptr<Child>& q, const std::vector<std::string>& env = {},
                    const std::vector<std::string>& args = {}) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> command{QUILLMOOR};
    command.insert(command.end(), args.begin(), args.end());
    q = std::make_unique<Child>(command, "quillmoor-" + name, env);
    EXPECT_TRUE(q->started());
    std::string id = shell("timeout 20 xdotool search --sync --onlyvisible --name '^quillmoor$'");
    id = id.substr(0, id.find('\n'));
    EXPECT_FALSE(id.empty()) << "no window appeared";
    if (!id.empty()) shell("xdotool windowfocus --sync " + id + " 2>/dev/null");
    std::this_thread::sleep_for(500ms);  // the first frames
    return id;
  }

  // A key held long enough for the program to see it (it reads levels once per frame), and
  // short enough not to act twice (a held key acts again after 8 frames).
  static void tap(const std::string& key) {
    shell("xdotool keydown " + key);
    std::this_thread::sleep_for(40ms);
    shell("xdotool keyup " + key);
    std::this_thread::sleep_for(50ms);
  }

  // Screenshots stay in the temporary folder as window-TEST-N.png, to look at.
  Picture screenshot(const std::string& id) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path =
        ::testing::TempDir() + "/window-" + name + "-" + std::to_string(++shots_) + ".png";
    shell("import -window " + id + " png:" + path);
    std::string error;
    auto p = support::read_png(path, error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Picture();
  }

  static std::pair<int, int> geometry(const std::string& id) {
    const std::string g = shell("xdotool getwindowgeometry " + id);
    int w = 0, h = 0;
    const auto at = g.find("Geometry: ");
    if (at != std::string::npos) std::sscanf(g.c_str() + at, "Geometry: %dx%d", &w, &h);
    return {w, h};
  }

  static void expect_sign_off(Child& q, std::chrono::milliseconds within) {
    const auto status = q.wait(within);
    ASSERT_TRUE(status) << "quillmoor did not end";
    EXPECT_EQ(*status, 0) << q.err();
    EXPECT_EQ(q.out(), SIGN_OFF);
    EXPECT_EQ(q.err(), "");
  }

  void resize_and_look(const std::vector<std::string>& env);

  static XServer* server_;
  int shots_ = 0;
};

XServer* Window::server_ = nullptr;

// Whether the menu reacts to keys yet (the real menu moves its bar on Right).
bool menu_moves() {
  const auto still = expected_frame("", 40), moved = expected_frame("wait 5, tap right", 40);
  return still.snapshot.cells != moved.snapshot.cells;
}

TEST_F(Window, OpensOnTheMenuInFourThirdsAndEscEndsIt) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  // The largest multiple of 720x540 that fits the 1920x1200 screen.
  EXPECT_EQ(geometry(id), std::make_pair(1440, 1080));
  const Picture shot = screenshot(id);
  ASSERT_EQ(shot.width, 1440);
  ASSERT_EQ(shot.height, 1080);
  EXPECT_EQ(compare(shot, {0, 0, 1440, 1080}, expected_frame("", 40)), "");
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

TEST_F(Window, KeysMoveTheBarOpenScrollAndCloseAPage) {
  ASSERT_TRUE(menu_moves()) << "the bar does not move with the keys";
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  const Rect full{0, 0, 1440, 1080};

  tap("Right");  // to results
  std::this_thread::sleep_for(300ms);
  const Expected on_results = expected_frame("wait 5, tap right", 60);
  Picture shot = screenshot(id);
  EXPECT_EQ(compare(shot, full, on_results), "");
  // The bar: its pixels in the pulse's colours, red 0 and blue within one step of green.
  int bar = 0;
  for (int y = 0; y < full.h; ++y) {
    for (int x = 0; x < full.w; ++x) {
      const int sx = x * 720 / full.w, sy = y * 400 / full.h;
      if (!on_results.colour2[std::size_t(sy) * 720 + sx]) continue;
      const std::uint32_t p = shot.at(x, y);
      if ((p >> 16 & 0xFF) < 8 && channel_diff(p & 0xFF, p >> 8 & 0xFF) <= 12) ++bar;
    }
  }
  EXPECT_GT(bar, 0) << "no pixel of the bar in the pulse's colours";

  tap("Return");  // results: a still page
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(
      compare(screenshot(id), full, expected_frame("wait 5, tap right, wait 20, tap enter", 80)),
      "");
  tap("Escape");
  std::this_thread::sleep_for(300ms);
  tap("Right");  // to the tutorial, which scrolls
  std::this_thread::sleep_for(200ms);
  tap("Return");
  std::this_thread::sleep_for(400ms);
  const Picture top = screenshot(id);
  shell("xdotool keydown Down");
  std::this_thread::sleep_for(500ms);
  shell("xdotool keyup Down");
  std::this_thread::sleep_for(200ms);
  const Picture scrolled = screenshot(id);
  EXPECT_NE(top.pixels, scrolled.pixels) << "Down did not scroll the page";
  tap("Escape");
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(q->running());
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

TEST_F(Window, CloseButtonEndsTheProgramThroughItsShutdown) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  shell(std::string(X_HELPER) + " close " + id);
  expect_sign_off(*q, 3000ms);
}

TEST_F(Window, EndingSignalsEndTheProgramThroughItsShutdown) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    std::unique_ptr<Child> q;
    ASSERT_FALSE(start(q).empty());
    kill(q->pid(), signal);
    expect_sign_off(*q, 3000ms);
  }
}

TEST_F(Window, DestroyedByAnotherClientEndsAsOnAClose) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  shell("xdotool windowclose " + id);
  expect_sign_off(*q, 3000ms);
}

// A close while a page scrolls to its end (no key is read until it gets there, seconds on the
// tutorial) is no failure: the window goes at once, and the program ends as Esc ends it when it
// reads the keys again, with its sign-off. A second close or signal ends it at once.
TEST_F(Window, ACloseDuringALongScrollTakesTheWindowAwayAtOnce) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice);
    std::unique_ptr<Child> q;
    const std::string id = start(q);
    ASSERT_FALSE(id.empty());
    for (const char* key : {"Right", "Right", "Return"}) {  // the tutorial
      tap(key);
      std::this_thread::sleep_for(300ms);
    }
    tap("End");
    std::this_thread::sleep_for(300ms);
    shell(std::string(X_HELPER) + " close " + id);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(shell("xdotool search --onlyvisible --name '^quillmoor$'"), "") << "still shown";
    ASSERT_TRUE(q->running()) << "ended before the scroll could have";
    if (twice) {
      kill(q->pid(), SIGTERM);
      // At once: well before the scroll ends (ThreadSanitizer adds a second at every exit).
      const auto status = q->wait(3000ms);
      ASSERT_TRUE(status) << "a second signal did not end it at once";
      EXPECT_EQ(*status, 1);
      EXPECT_EQ(q->out(), "");
    } else {
      expect_sign_off(*q, 20000ms);
    }
  }
}

// The frame log is written whole when the viewer ends; a path it cannot be written to is named
// in the error with its control bytes shown, not sent to the terminal.
TEST_F(Window, FrameLogIsWrittenAndAFailureNamesItSafely) {
  const std::string log = ::testing::TempDir() + "/window-frames.log";
  std::remove(log.c_str());
  std::unique_ptr<Child> q;
  ASSERT_FALSE(start(q, {}, {"--frame-log", log}).empty());
  tap("Escape");
  expect_sign_off(*q, 3000ms);
  EXPECT_EQ(slurp(log).rfind("clock ", 0), 0u);

  const std::string bad = ::testing::TempDir() + "/no-such-folder/\x1b[31mframes.log";
  ASSERT_FALSE(start(q, {}, {"--frame-log", bad}).empty());
  tap("Escape");
  const auto status = q->wait(3000ms);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(q->err(), "quillmoor: cannot write " + ::testing::TempDir() +
                          "/no-such-folder/\\x1b[31mframes.log: No such file or directory\n");
}

// Taps as remote desktops and automation send them, down and up back to back: each one moves the
// bar once, since the release is held until the program has seen the key down.
TEST_F(Window, TapsShorterThanAFrameAreEachSeenOnce) {
  ASSERT_TRUE(menu_moves()) << "the bar does not move with the keys";
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  for (int i = 0; i < 3; ++i) {
    shell("xdotool keydown Right keyup Right");
    std::this_thread::sleep_for(300ms);
  }
  EXPECT_EQ(
      compare(screenshot(id), {0, 0, 1440, 1080},
              expected_frame("wait 5, tap right, wait 20, tap right, wait 20, tap right", 90)),
      "");
  shell("xdotool keydown Escape keyup Escape");
  expect_sign_off(*q, 3000ms);
}

// Without a window manager nobody acts on a request for full screen: the window itself covers
// the display, and the picture fits it; the second F11 brings the window back.
TEST_F(Window, FullScreenUnderABareServerShowsTheWholePicture) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  const Expected menu = expected_frame("", 40);
  tap("F11");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(geometry(id), std::make_pair(1920, 1200));
  Picture shot = screenshot(id);
  ASSERT_EQ(shot.width, 1920);
  EXPECT_EQ(compare(shot, render::fit_4_3(1920, 1200), menu), "");
  tap("F11");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(geometry(id), std::make_pair(1440, 1080));
  shot = screenshot(id);
  ASSERT_EQ(shot.width, 1440);
  EXPECT_EQ(compare(shot, {0, 0, 1440, 1080}, menu), "");
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

TEST_F(Window, FocusLossReleasesAHeldKey) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  // Esc down: the menu ends only once it is released.
  shell("xdotool keydown Escape");
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(q->running()) << "ended while Esc was still held";
  // Focus goes elsewhere while the key is still down on the keyboard: the window lets go of it.
  shell(std::string(X_HELPER) + " unfocus");
  expect_sign_off(*q, 3000ms);
  shell("xdotool keyup Escape");
}

TEST_F(Window, ResizeKeepsTheFourThirdsShapeLetterboxed) {
  // Under Xvfb the window draws into its surface on the CPU; the renderer path is taken once
  // more by name. OpenGL's driver is unloaded before the leak check runs, and what it leaves
  // has no module name left to suppress it by: that run goes without the check.
  for (const char* renderer : {"", "opengl"}) {
    SCOPED_TRACE(renderer);
    resize_and_look(*renderer
                        ? std::vector<std::string>{std::string("SDL_RENDER_DRIVER=") + renderer,
                                                   "ASAN_OPTIONS=detect_leaks=0"}
                        : std::vector<std::string>{});
  }
}

void Window::resize_and_look(const std::vector<std::string>& env) {
  std::unique_ptr<Child> q;
  const std::string id = start(q, env);
  ASSERT_FALSE(id.empty());
  struct Size {
    int w, h;
  };
  shell("xdotool windowmove --sync " + id + " 0 0");
  for (const Size s : {Size{1000, 500}, Size{600, 900}, Size{1440, 1080}, Size{1920, 1200}}) {
    shell("xdotool windowsize --sync " + id + " " + std::to_string(s.w) + " " +
          std::to_string(s.h));
    std::this_thread::sleep_for(400ms);
    ASSERT_EQ(geometry(id), std::make_pair(s.w, s.h));
    const Picture shot = screenshot(id);
    ASSERT_EQ(shot.width, s.w);
    const Rect area = render::fit_4_3(s.w, s.h);
    EXPECT_LE(std::abs(area.w * 3 - area.h * 4), 3) << s.w << "x" << s.h;
    EXPECT_EQ(compare(shot, area, expected_frame("", 40)), "") << s.w << "x" << s.h;
  }
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

TEST_F(Window, HostKeysNeverReachTheProgram) {
  std::unique_ptr<Child> q;
  const std::string id = start(q);
  ASSERT_FALSE(id.empty());
  // Esc is pressed with Alt held and with F11: the full-screen keys; and Alt+Enter itself.
  shell("xdotool keydown alt");
  tap("Return");
  shell("xdotool keyup alt");
  tap("F11");
  tap("F11");
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(q->running());
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

// The frame of the program on `files` after `keys`. The bar's pixels pulse: every cell of the
// bar's attribute on the list is left out.
Expected expected_with_files(const frontend::OpenedFiles& files, const std::string& keys,
                             std::uint64_t frame) {
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  options.picture_frames = {frame};
  options.max_frames = frame + 1;
  options.files = &files;
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  Expected e;
  e.snapshot = frontend::picture_of(result, frame);
  e.picture = render::Rasterizer(render::console_font()).draw(e.snapshot);
  e.colour2.assign(e.picture.pixels.size(), false);
  if (e.snapshot.offset != pc::TEXT_COLUMNS / 2) return e;  // a wide picture: no bar
  const int dots = pc::cell_width(e.snapshot);
  for (int i = 0; i < pc::TEXT_COLUMNS * 25; ++i) {
    if (e.snapshot.cells[std::size_t(i) * 2 + 1] != 0x20) continue;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < dots; ++x) {
        e.colour2[std::size_t((i / 80 * 16 + y) * e.picture.width + i % 80 * dots + x)] = true;
      }
    }
  }
  return e;
}

// A file named on the command line: the file list first, Enter opens the file, Esc returns to
// the list, Esc ends the program with the sign-off.
TEST_F(Window, OpensAFileNamedOnItsCommandLine) {
  const std::string path = ::testing::TempDir() + "/window-file.ans";
  std::ofstream(path, std::ios::binary) << "\x1b[1;33;44m a file of one's own \x1b[0m\r\n";
  const frontend::OpenedFiles files({path});
  auto expected = [&](const std::string& keys, std::uint64_t frame) {
    return expected_with_files(files, keys, frame);
  };
  std::unique_ptr<Child> q =
      std::make_unique<Child>(std::vector<std::string>{QUILLMOOR, path}, "quillmoor-file");
  ASSERT_TRUE(q->started());
  std::string id = shell("timeout 20 xdotool search --sync --onlyvisible --name '^quillmoor$'");
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty()) << "no window appeared";
  shell("xdotool windowfocus --sync " + id + " 2>/dev/null");
  std::this_thread::sleep_for(500ms);
  const Rect full{0, 0, 1440, 1080};
  EXPECT_EQ(compare(screenshot(id), full, expected("", 40)), "") << "the file list";
  tap("Return");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(compare(screenshot(id), full, expected("wait 5, tap enter", 40)), "") << "the file";
  tap("Escape");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(compare(screenshot(id), full, expected("", 40)), "") << "back on the list";
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

// An XBin wider than the screen in its own palette and 8-line font: the window shows its 640-dot
// frames in the same 4:3 shape, and Tab pans it to its right edge.
TEST_F(Window, ShowsAPictureInItsOwnLookAndPansIt) {
  const std::string path = ::testing::TempDir() + "/window-look.xb";
  {
    std::string xbin = "XBIN\x1a";
    xbin += {char(100), char(0), char(30), char(0), char(8), char(0x0B)};
    for (int c = 0; c < 16; ++c) xbin += {char(c * 4 % 64), char((c * 9 + 20) % 64), char(63 - c)};
    for (int g = 0; g < 256; ++g) {
      for (int line = 0; line < 8; ++line) xbin += char(line == 7 ? 0 : (g * 37 + line * 11));
    }
    for (int i = 0; i < 100 * 30; ++i) xbin += {char(i * 7), char(0x10 + i % 97)};
    std::ofstream(path, std::ios::binary) << xbin;
  }
  const frontend::OpenedFiles files({path});
  std::unique_ptr<Child> q =
      std::make_unique<Child>(std::vector<std::string>{QUILLMOOR, path}, "quillmoor-look");
  ASSERT_TRUE(q->started());
  std::string id = shell("timeout 20 xdotool search --sync --onlyvisible --name '^quillmoor$'");
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty()) << "no window appeared";
  shell("xdotool windowfocus --sync " + id + " 2>/dev/null");
  std::this_thread::sleep_for(500ms);
  const Rect full{0, 0, 1440, 1080};
  tap("Return");
  std::this_thread::sleep_for(300ms);
  const Expected page = expected_with_files(files, "wait 5, tap enter", 40);
  ASSERT_EQ(page.picture.width, 640);
  EXPECT_EQ(compare(screenshot(id), full, page), "") << "the picture";
  tap("Tab");
  std::this_thread::sleep_for(800ms);  // 20 frames of 8 dots, then the rest
  EXPECT_EQ(compare(screenshot(id), full,
                    expected_with_files(files, "wait 5, tap enter, wait 5, tap tab", 60)),
            "")
      << "panned to the right edge";
  tap("Escape");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(compare(screenshot(id), full, expected_with_files(files, "", 40)), "")
      << "back on the list in mode 3's look";
  tap("Escape");
  expect_sign_off(*q, 3000ms);
}

TEST(WindowWithoutDisplay, SaysSoOnStderrAndExitsOne) {
  // Standard input is not a terminal here, so there is no terminal front end to hand over to.
  for (const char* display : {"", ":98765"}) {
    const std::string command = std::string("env -u WAYLAND_DISPLAY DISPLAY='") + display + "' '" +
                                QUILLMOOR + "' </dev/null 2>" + ::testing::TempDir() +
                                "/nodisplay.err";
    const int raw = std::system((command + " >" + ::testing::TempDir() + "/nodisplay.out").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1) << display;
    EXPECT_EQ(slurp(::testing::TempDir() + "/nodisplay.out"), "") << display;
    const std::string err = slurp(::testing::TempDir() + "/nodisplay.err");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("quillmoor: ", 0), 0u) << err;
    if (*display) {
      EXPECT_NE(err.find(display), std::string::npos) << err;  // the display is named
    }
  }
}

// The frame log over a file named to be shown would destroy it: refused before anything runs.
TEST(WindowOptions, AFrameLogOverAnOpenedFileIsRefused) {
  const std::string art = ::testing::TempDir() + "/frame-log-over.ans";
  std::ofstream(art, std::ios::binary) << "hello\r\n";
  const std::string err = ::testing::TempDir() + "/frame-log-over.err";
  const int raw = std::system((std::string("'") + QUILLMOOR + "' --frame-log '" + art + "' '" +
                               art + "' </dev/null >/dev/null 2>" + err)
                                  .c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(slurp(err), "quillmoor: cannot write " + art + ": it is the input file\n");
  EXPECT_EQ(slurp(art), "hello\r\n");
}

TEST(WindowOptions, HelpAndVersionPrintAndExitZero) {
  for (const char* option : {"--help", "--version"}) {
    const std::string out = ::testing::TempDir() + "/option.out";
    const int raw =
        std::system((std::string("'") + QUILLMOOR + "' " + option + " </dev/null >" + out).c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0) << option;
    EXPECT_NE(slurp(out).find("quillmoor"), std::string::npos) << option;
  }
}

}  // namespace

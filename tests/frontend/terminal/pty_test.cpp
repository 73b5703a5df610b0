// quillmoor-term on a pseudo-terminal that this test plays: it answers the keyboard protocol
// query as kitty does (or as a classic terminal does, or not at all), sends key events, and
// reads every byte the viewer writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "tmux_session.h"

namespace terminal::test {
namespace {

using namespace std::chrono_literals;

constexpr char SIGN_OFF[] = "quillmoor 1997\n\n";
constexpr char QUERY[] = "\x1b[?u\x1b[c";
constexpr char PUSH_FLAGS[] = "\x1b[>11u";
constexpr char POP_FLAGS[] = "\x1b[<u";

class PtyRun {
 public:
  // The viewer under TERM=`term`, with COLORTERM=`colorterm` (unset when empty), in the locale
  // `locale`.
  explicit PtyRun(const std::string& term = "xterm-256color",
                  const std::string& colorterm = "truecolor",
                  const std::string& locale = "C.UTF-8") {
    char templ[] = "/tmp/quillmoor-pty-test-XXXXXX";
    const char* d = ::mkdtemp(templ);
    dir_ = d ? d : "/tmp";
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      const int out = ::open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      const int err = ::open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, 2);
      ::setenv("TERM", term.c_str(), 1);
      if (colorterm.empty())
        ::unsetenv("COLORTERM");
      else
        ::setenv("COLORTERM", colorterm.c_str(), 1);
      ::setenv("LC_ALL", locale.c_str(), 1);
      ::execl(QUILLMOOR_TERM, QUILLMOOR_TERM, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~PtyRun() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    run_command("rm -rf " + TmuxSession::quote(dir_));
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
  // The terminal goes away, as when its window is closed or the ssh connection drops.
  void hang_up() {
    ::close(master_);
    master_ = -1;
  }

  // Reads what the viewer writes until `text` has appeared after `from`; returns its position.
  std::optional<std::size_t> wait_for(const std::string& text, std::size_t from = 0,
                                      std::chrono::milliseconds timeout = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const std::size_t at = seen_.find(text, from);
      if (at != std::string::npos) return at;
      if (std::chrono::steady_clock::now() >= deadline || !pump(20)) return std::nullopt;
    }
  }
  // Reads for a while, whatever comes.
  void read_for(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline && pump(20)) {
    }
  }
  // The exit status once the viewer has ended within `timeout` (reading its output meanwhile).
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
      pump(20);
      check_exit();
    }
    read_for(100ms);
    return status_;
  }
  bool running() {
    check_exit();
    return !status_;
  }
  const std::string& seen() const { return seen_; }
  pid_t pid() const { return pid_; }
  std::string out() const { return read_file(dir_ + "/out"); }
  std::string err() const { return read_file(dir_ + "/err"); }

 private:
  void check_exit() {
    int st = 0;
    if (!status_ && ::waitpid(pid_, &st, WNOHANG) == pid_)
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  // False once the terminal side is closed.
  bool pump(int wait_ms) {
    pollfd p{master_, POLLIN, 0};
    ::poll(&p, 1, wait_ms);
    char buf[8192];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) seen_.append(buf, std::size_t(n));
    return n > 0 || (n < 0 && errno == EAGAIN);
  }

  std::string dir_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
  std::optional<int> status_;
};

// Kitty reports releases: Esc held down keeps the program waiting however long it is held, and
// its release ends it. The flags are pushed after entering the alternate screen and popped
// before leaving it, after the cursor is shown.
TEST(PtyTerminal, KittyProtocolGivesRealReleases) {
  PtyRun run;
  ASSERT_TRUE(run.wait_for(QUERY));
  run.send("\x1b[?0u\x1b[?62;22c");
  const auto push = run.wait_for(PUSH_FLAGS);
  ASSERT_TRUE(push);
  EXPECT_LT(run.seen().find("\x1b[?1049h"), *push);
  ASSERT_TRUE(run.wait_for("\x1b[?u", *push)) << "asks which flags took";
  run.send("\x1b[?11u");
  ASSERT_TRUE(run.wait_for("\x1b[?2026l", *push)) << "a frame was drawn";

  run.send("\x1b[27u");  // Esc down
  run.read_for(1500ms);  // much longer than a synthesized hold
  EXPECT_TRUE(run.running()) << "Esc is still held: the program waits for its release";
  run.send("\x1b[27;1:3u");  // Esc up
  const auto status = run.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(run.out(), SIGN_OFF);

  const std::string& s = run.seen();
  const std::size_t shown = s.rfind("\x1b[?25h"), pop = s.rfind(POP_FLAGS),
                    left = s.rfind("\x1b[?1049l"), reset = s.rfind("\x1b[0m");
  ASSERT_NE(pop, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(reset, shown);
  EXPECT_LT(shown, pop);
  EXPECT_LT(pop, left);
  EXPECT_EQ(s.find(SIGN_OFF), std::string::npos) << "the sign-off goes to standard output only";
}

// A terminal that takes the push but not event types (flag 2) reports no releases: keys are
// then held the classic way, so a press alone ends the program once its hold runs out.
TEST(PtyTerminal, KittyWithoutEventTypesFallsBackToSynthesizedReleases) {
  PtyRun run;
  ASSERT_TRUE(run.wait_for(QUERY));
  run.send("\x1b[?0u\x1b[?62;22c");
  const auto push = run.wait_for(PUSH_FLAGS);
  ASSERT_TRUE(push);
  ASSERT_TRUE(run.wait_for("\x1b[?u", *push));
  run.send("\x1b[?1u");
  ASSERT_TRUE(run.wait_for("\x1b[?2026l", *push));
  run.send("\x1b[27u");  // Esc, and no release will come
  const auto status = run.wait_exit(3000ms);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.err(), "");
  EXPECT_NE(run.seen().rfind(POP_FLAGS), std::string::npos) << "what was pushed is popped";
}

// A classic terminal answers only the device attributes query: no flags pushed or popped, and
// a lone Esc byte is taken as Esc after a short quiet time, released when no repeat follows.
TEST(PtyTerminal, ClassicTerminalLoneEsc) {
  PtyRun run;
  ASSERT_TRUE(run.wait_for(QUERY));
  run.send("\x1b[?62;22c");
  ASSERT_TRUE(run.wait_for("\x1b[?2026l")) << "a frame was drawn";
  run.send("\x1b");
  const auto status = run.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(run.out(), SIGN_OFF);
  EXPECT_EQ(run.seen().find(PUSH_FLAGS), std::string::npos);
  EXPECT_EQ(run.seen().find(POP_FLAGS), std::string::npos);
  EXPECT_NE(run.seen().rfind("\x1b[?1049l"), std::string::npos);
}

// Each frame is one synchronized update; leaving ends one only when a frame was cut short, so a
// terminal never hears of the end of an update it was not in (kitty logs that as an error).
TEST(PtyTerminal, SynchronizedUpdatesEndOnlyWhatBegan) {
  for (const int sig : {0, SIGTERM}) {
    SCOPED_TRACE(sig);
    PtyRun run;
    ASSERT_TRUE(run.wait_for(QUERY));
    run.send("\x1b[?62;22c");
    ASSERT_TRUE(run.wait_for("\x1b[?2026l")) << "a frame was drawn";
    if (sig) {
      ::kill(run.pid(), sig);
    } else {
      run.send("\x1b");
    }
    const auto status = run.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    const std::string& s = run.seen();
    auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_GT(count("\x1b[?2026h"), 0u);
    EXPECT_EQ(count("\x1b[?2026h"), count("\x1b[?2026l"));
  }
}

// A signal while a page scrolls to its end (no key is read until it gets there, seconds on the
// tutorial) is not a failure: the picture goes on, and the program ends as Esc ends it once it
// reads the keys again, with its sign-off. A second signal ends it at once, the terminal restored.
TEST(PtyTerminal, ASignalDuringALongScrollEndsTheProgramWhenItReadsKeys) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice);
    PtyRun run;
    ASSERT_TRUE(run.wait_for(QUERY));
    run.send("\x1b[?62;22c");
    ASSERT_TRUE(run.wait_for("\x1b[?2026l")) << "a frame was drawn";
    for (const char* key : {"\x1b[C", "\x1b[C", "\r"}) {  // right, right: the tutorial
      run.send(key);
      run.read_for(700ms);
    }
    run.send("\x1b[F");  // End: a few hundred frames of scrolling, no key read
    run.read_for(700ms);
    ::kill(run.pid(), SIGTERM);
    run.read_for(1000ms);
    ASSERT_TRUE(run.running()) << "ended before the scroll could have";
    if (twice) {
      ::kill(run.pid(), SIGTERM);
      // At once: well before the scroll ends (ThreadSanitizer adds a second at every exit).
      const auto status = run.wait_exit(3000ms);
      ASSERT_TRUE(status) << "a second signal did not end it at once";
      EXPECT_EQ(*status, 1);
      EXPECT_EQ(run.out(), "");
      EXPECT_NE(run.seen().rfind("\x1b[?1049l"), std::string::npos) << "the terminal restored";
    } else {
      const auto status = run.wait_exit(20000ms);
      ASSERT_TRUE(status);
      EXPECT_EQ(*status, 0) << run.err();
      EXPECT_EQ(run.out(), SIGN_OFF);
      EXPECT_EQ(run.err(), "");
    }
  }
}

// A terminal that goes away ends the program as Esc does; the sign-off goes to standard output,
// here a file, so the run succeeds.
TEST(PtyTerminal, ATerminalThatGoesAwayEndsTheProgramAsEscDoes) {
  PtyRun run;
  ASSERT_TRUE(run.wait_for(QUERY));
  run.send("\x1b[?62;22c");
  ASSERT_TRUE(run.wait_for("\x1b[?2026l")) << "a frame was drawn";
  run.hang_up();
  const auto status = run.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.out(), SIGN_OFF);
}

// A terminal that answers nothing still gets the picture, after the query's wait.
TEST(PtyTerminal, SilentTerminalStillStarts) {
  PtyRun run;
  ASSERT_TRUE(run.wait_for(QUERY));
  ASSERT_TRUE(run.wait_for("\x1b[?2026l", 0, 3000ms)) << "drawn without an answer";
  run.send("\x1b[A\x1b");  // a cursor key, then Esc
  const auto status = run.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.err(), "");
}

// Without a controlling terminal (ssh without -t, cron) the one line says what to do.
TEST(PtyTerminal, NoTerminalSaysWhatToDo) {
  char templ[] = "/tmp/quillmoor-no-tty-XXXXXX";
  const int err_fd = ::mkstemp(templ);
  ASSERT_GE(err_fd, 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::dup2(err_fd, 2);
    ::execl(QUILLMOOR_TERM, QUILLMOOR_TERM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(err_fd);
  const std::string err = read_file(templ);
  ::unlink(templ);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_NE(err.find("run it in a terminal; over ssh use ssh -t"), std::string::npos) << err;
  EXPECT_NE(err.find("/dev/tty"), std::string::npos) << "and why: " << err;
}

// A terminal that cannot place its cursor is refused before anything is sent to it.
TEST(PtyTerminal, TerminalsThatCannotShowThePictureAreRefused) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    PtyRun run(term);
    const auto status = run.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 1);
    const std::string err = run.err();
    EXPECT_EQ(err.rfind("quillmoor-term: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_NE(err.find(term), std::string::npos) << err;
    EXPECT_EQ(run.seen().find('\x1b'), std::string::npos) << "nothing sent to the terminal";
    EXPECT_EQ(run.out(), "");
  }
}

// Whether an SGR sequence in `s` has a parameter from `low` to `high`.
bool has_sgr_between(const std::string& s, int low, int high) {
  for (std::size_t at = s.find("\x1b["); at != std::string::npos; at = s.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == ';'))
      ++end;
    if (end >= s.size() || s[end] != 'm') continue;
    std::stringstream params(s.substr(at + 2, end - at - 2));
    for (std::string p; std::getline(params, p, ';');)
      if (!p.empty() && std::stoi(p) >= low && std::stoi(p) <= high) return true;
  }
  return false;
}

// `s` without its changes of palette entry 2 (ESC ] P 2 rrggbb ST), counted in `changes`.
std::string without_entry_2_changes(const std::string& s, int& changes) {
  std::string rest;
  for (std::size_t i = 0; i < s.size();) {
    const bool change =
        s.compare(i, 4, "\x1b]P2") == 0 && i + 12 <= s.size() &&
        std::all_of(s.begin() + std::ptrdiff_t(i + 4), s.begin() + std::ptrdiff_t(i + 10),
                    [](char c) { return std::isxdigit(c) && !std::isupper(c); }) &&
        s.compare(i + 10, 2, "\x1b\\") == 0;
    if (change) {
      ++changes;
      i += 12;
    } else {
      rest += s[i++];
    }
  }
  return rest;
}

// Terminals of 8 or 16 colours get 16-colour SGR only; the VT100, which has no alternate
// screen, gets no private modes beyond its own and no queries, and is cleared on leaving.
TEST(PtyTerminal, SixteenColourTerminals) {
  struct Row {
    const char* term;
    bool emulator;
  };
  for (const Row r : {Row{"vt100", false}, Row{"xterm-16color", true}}) {
    SCOPED_TRACE(r.term);
    PtyRun run(r.term, "truecolor");  // inherited from the emulator: TERM says fewer
    if (r.emulator) {
      ASSERT_TRUE(run.wait_for(QUERY));
      run.send("\x1b[?62;22c");
    }
    ASSERT_TRUE(run.wait_for("\x1b[2J"));
    run.read_for(1000ms);  // the menu and its pulse
    run.send("\x1b");
    const auto status = run.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << run.err();
    EXPECT_EQ(run.out(), SIGN_OFF);
    const std::string& s = run.seen();
    for (const char* wide : {"38;2", "38;5", "48;2", "48;5"})
      EXPECT_EQ(s.find(wide), std::string::npos) << wide;
    EXPECT_TRUE(has_sgr_between(s, 40, 47)) << "backgrounds";
    EXPECT_EQ(s.find("\x1b[?1049h") != std::string::npos, r.emulator);
    EXPECT_EQ(s.find("\x1b[?2026h") != std::string::npos, r.emulator);
    EXPECT_EQ(s.find("\x1b[?u") != std::string::npos, r.emulator);
    if (!r.emulator) {
      EXPECT_NE(s.rfind("\x1b[H\x1b[2J"), std::string::npos) << "the picture cleared away";
      EXPECT_GT(s.rfind("\x1b[?25h"), s.rfind("\x1b[4")) << "cursor shown at the end";
    }
  }
}

// Without a UTF-8 locale the terminal may read bytes 0x80-0x9F as C1 controls (0x9B as CSI):
// nothing but ASCII is sent, the characters as look-alikes.
TEST(PtyTerminal, NoUtf8LocaleSendsAsciiOnly) {
  PtyRun run("linux", "", "C");
  ASSERT_TRUE(run.wait_for("\x1b]Pf"));
  run.read_for(1000ms);
  run.send("\x1b");
  ASSERT_TRUE(run.wait_exit());
  for (const char c : run.seen()) ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
  EXPECT_NE(run.seen().find("editorial"), std::string::npos);
  EXPECT_NE(run.seen().find("##"), std::string::npos) << "blocks as look-alikes";
}

// The Linux console: its 16 palette entries set to the frame's colours, the bar's pulse as
// changes of entry 2 alone, and the palette reset on every way out.
constexpr char PALETTE_RESET[] = "\x1b]R\x1b\\";

void expect_palette_reset_last(const std::string& s) {
  const std::size_t reset = s.rfind(PALETTE_RESET);
  ASSERT_NE(reset, std::string::npos) << "palette reset";
  EXPECT_GT(reset, s.rfind("\x1b]P")) << "after the last palette change";
}

TEST(PtyTerminal, LinuxConsolePaletteAndThePulse) {
  PtyRun run("linux");
  // The first frame sets all 16 entries: black, then the standard colours, light grey for 7.
  ASSERT_TRUE(run.wait_for("\x1b]Pf"));
  for (const char n : std::string("0123456789abcdef"))
    EXPECT_NE(run.seen().find(std::string("\x1b]P") + n), std::string::npos) << n;
  EXPECT_NE(run.seen().find("\x1b]P7aaaaaa\x1b\\"), std::string::npos);
  EXPECT_EQ(run.seen().find("\x1b[?2026"), std::string::npos);
  EXPECT_EQ(run.seen().find("\x1b[?1049"), std::string::npos);
  EXPECT_EQ(run.seen().find("\x1b[?u"), std::string::npos) << "no keyboard query";

  run.read_for(1500ms);  // the menu is drawn; the bar pulses
  const std::size_t idle_from = run.seen().size();
  run.read_for(1000ms);
  const std::string idle = run.seen().substr(idle_from);
  int changes = 0;
  EXPECT_EQ(without_entry_2_changes(idle, changes), "") << "nothing but the palette changes";
  EXPECT_GE(changes, 30) << "about 70 frames a second, most of them changing entry 2";

  run.send("\x1b");
  const auto status = run.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.out(), SIGN_OFF);
  expect_palette_reset_last(run.seen());
}

TEST(PtyTerminal, LinuxConsolePaletteResetOnEveryWayOut) {
  struct Row {
    int sig;
    int status;
  };
  for (const Row r : {Row{SIGTERM, 0}, Row{SIGINT, 0}, Row{SIGHUP, 0}, Row{SIGQUIT, 0},
                      Row{SIGSEGV, 128 + SIGSEGV}, Row{SIGABRT, 128 + SIGABRT}}) {
    SCOPED_TRACE(r.sig);
    PtyRun run("linux");
    ASSERT_TRUE(run.wait_for("\x1b]Pf"));
    run.read_for(300ms);
    ::kill(run.pid(), r.sig);
    const auto status = run.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, r.status);
    expect_palette_reset_last(run.seen());
  }
  // A stop gives the console back with its palette, and going on sets it again. (The viewer's
  // process group has no shell here, so the kernel does not actually stop it.)
  PtyRun run("linux");
  ASSERT_TRUE(run.wait_for("\x1b]Pf"));
  run.read_for(300ms);
  const std::size_t before = run.seen().size();
  ::kill(run.pid(), SIGTSTP);
  const auto reset = run.wait_for(PALETTE_RESET, before);
  ASSERT_TRUE(reset);
  ::kill(run.pid(), SIGCONT);
  EXPECT_TRUE(run.wait_for("\x1b]Pf", *reset)) << "set again";
  run.send("\x1b");
  ASSERT_TRUE(run.wait_exit());
  expect_palette_reset_last(run.seen());
}

}  // namespace
}  // namespace terminal::test

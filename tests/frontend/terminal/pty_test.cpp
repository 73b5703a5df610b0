// quillmoor-term on a pseudo-terminal that this test plays: it answers the keyboard protocol
// query as kitty does (or as a classic terminal does, or not at all), sends key events, and
// reads every byte the viewer writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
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
  PtyRun() {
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
      ::setenv("COLORTERM", "truecolor", 1);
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
    ::close(master_);
    run_command("rm -rf " + TmuxSession::quote(dir_));
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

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

}  // namespace
}  // namespace terminal::test

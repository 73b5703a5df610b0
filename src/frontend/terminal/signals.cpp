/*
 * Each watched signal becomes one byte in a non-blocking pipe, which take() drains outside signal
 * context. Crash signals skip the pipe: their handler leaves the terminal and raises the signal
 * again. Handlers can reach only file-scope state, so the write end and the saved actions live
 * there, and only one SignalWatch may exist at a time.
 */
#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "terminal/tty.h"

namespace terminal {
namespace {

constexpr std::array<int, 7> WATCHED = {SIGTERM,  SIGHUP,  SIGINT, SIGQUIT,
                                        SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::array<int, 5> FATAL = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t write_fd = -1;
// Set by the first ending signal: a second one does not wait for the program to end.
volatile std::sig_atomic_t ending = 0;

struct Saved {
  std::array<struct sigaction, WATCHED.size()> watched{};
  std::array<struct sigaction, FATAL.size()> fatal{};
  struct sigaction pipe {};
};
Saved saved;

// Room for the crash handlers to run when the crash is a stack overflow.
alignas(16) char alternate_stack[64 * 1024];

void on_signal(int sig) {
  // The write below may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  if (SignalWatch::ends(sig)) {
    if (ending) {
      // _exit runs no destructors, so the terminal has to be left here first.
      leave_terminal_from_signal();
      _exit(1);
    }
    ending = 1;
  }
  const char byte = char(sig);
  // With the pipe full the byte is dropped; a blocking write could hang the handler.
  if (write_fd >= 0) (void)!::write(write_fd, &byte, 1);
  errno = saved_errno;
}

// Installed with SA_RESETHAND | SA_NODEFER: raising the signal again takes the default action.
void on_fatal(int sig) {
  leave_terminal_from_signal();
  ::raise(sig);
}

}  // namespace

bool SignalWatch::ends(int sig) {
  return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT;
}

SignalWatch::SignalWatch() {
  int fds[2];
  // read_fd_ stays -1, so ok() is false and the destructor restores nothing.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_fd_ = fds[0];
  write_fd = fds[1];
  ending = 0;

  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < WATCHED.size(); ++i)
    ::sigaction(WATCHED[i], &action, &saved.watched[i]);

  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_handler = on_fatal;
  // After a stack overflow the normal stack has no room for a handler's frame, hence SA_ONSTACK
  // and the stack registered above.
  crash.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (std::size_t i = 0; i < FATAL.size(); ++i) ::sigaction(FATAL[i], &crash, &saved.fatal[i]);

  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &saved.pipe);
}

SignalWatch::~SignalWatch() {
  if (read_fd_ < 0) return;
  // The old handlers return before the pipe closes, so on_signal cannot write to a closed or
  // reused descriptor.
  for (std::size_t i = 0; i < WATCHED.size(); ++i)
    ::sigaction(WATCHED[i], &saved.watched[i], nullptr);
  for (std::size_t i = 0; i < FATAL.size(); ++i) ::sigaction(FATAL[i], &saved.fatal[i], nullptr);
  ::sigaction(SIGPIPE, &saved.pipe, nullptr);
  const int w = write_fd;
  write_fd = -1;
  ::close(w);
  ::close(read_fd_);
}

void SignalWatch::take(std::vector<int>& signals) {
  char buf[64];
  for (;;) {
    const ssize_t n = ::read(read_fd_, buf, sizeof buf);
    // An empty pipe gives -1 with EAGAIN, the usual way out of the loop.
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) signals.push_back(static_cast<unsigned char>(buf[i]));
  }
}

void SignalWatch::stop_self() {
  struct sigaction stop_default {
  }, ours{};
  sigemptyset(&stop_default.sa_mask);
  // on_signal only queues SIGTSTP, so the default action must be in place for raise to stop the
  // process.
  stop_default.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &stop_default, &ours);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace terminal

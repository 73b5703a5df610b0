// The signals the terminal viewer answers, turned into bytes on a pipe that the main loop polls
// together with the terminal. Crash signals leave the terminal at once and then take their
// default action.
#pragma once

#include <vector>

namespace terminal {

class SignalWatch {
 public:
  // Installs the handlers: SIGTERM, SIGHUP, SIGINT, SIGQUIT (end), SIGWINCH (size),
  // SIGTSTP/SIGCONT (stop and go on), SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT (leave the
  // terminal, then crash as usual); SIGPIPE is ignored so a closed standard output is an error
  // we report, not a silent death.
  SignalWatch();
  ~SignalWatch();  // puts the previous handlers back
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  bool ok() const { return read_fd_ >= 0; }
  int fd() const { return read_fd_; }
  // Appends the signals that arrived since the last call, in order.
  void take(std::vector<int>& signals);
  // Stops the process as SIGTSTP does by default; returns once it is continued.
  void stop_self();

  // An ending signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT).
  static bool ends(int sig);

 private:
  int read_fd_ = -1;
};

}  // namespace terminal

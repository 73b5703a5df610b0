#include "terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace terminal {
namespace {

constexpr char ENTER_SCREEN[] =
    "\x1b[?25l"  // cursor hidden
    "\x1b[?7l";  // line wrap off: a cell in the last column never scrolls the screen
// Flags 1 | 2 | 8: disambiguate escape codes, report event types (press, repeat, release),
// report all keys as escape codes (so Enter, Tab and Esc report their releases too).
constexpr char PUSH_KEYBOARD_FLAGS[] = "\x1b[>11u";
constexpr char END_UPDATE[] = "\x1b[?2026l";  // end a synchronized update cut short
constexpr char LEAVE_BEFORE_POP[] =
    "\x1b[r"     // scroll region: whole screen
    "\x1b[0m"    // attributes reset
    "\x1b[?25h"  // cursor shown
    "\x1b[?7h";  // line wrap on
constexpr char POP_KEYBOARD_FLAGS[] = "\x1b[<u";
// The Linux console's palette back to its defaults (those of setvtrgb, if it was used); the ST
// after it is ignored by the console.
constexpr char RESET_PALETTE[] = "\x1b]R\x1b\\";
// Without an alternate screen the picture is cleared away.
constexpr char CLEAR_SCREEN[] = "\x1b[H\x1b[2J";

// How long a blocked terminal may hold up a mode change before we give up on it.
constexpr int WRITE_WAIT_MS = 100;
constexpr int WRITE_WAIT_TRIES = 10;

// What leaving needs, kept where a signal handler can reach it without locks.
struct Entered {
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t flags_pushed = 0;
  volatile std::sig_atomic_t update_open = 0;  // a frame's start went out without its end
  int fd = -1;
  termios saved{};
  bool synchronized_update = false;
  bool console_palette = false;
  std::string_view leave_alternate;  // kept alive by the Tty's modes
};
Entered entered_state;

bool write_fully(int fd, const char* data, std::size_t size) {
  int tries = 0;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && tries++ < WRITE_WAIT_TRIES) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, WRITE_WAIT_MS);
      continue;
    }
    return false;
  }
  return true;
}

template <std::size_t N>
bool write_text(int fd, const char (&text)[N]) {
  return write_fully(fd, text, N - 1);
}

void make_raw(termios& t) {
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~tcflag_t(OPOST);
  // ISIG off: Ctrl+C, Ctrl+Z and Ctrl+\ are keys like any other while the viewer runs.
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

// Only async-signal-safe calls (write, poll, tcdrain, tcsetattr).
void leave_state() {
  if (!entered_state.active) return;
  entered_state.active = 0;
  const int fd = entered_state.fd;
  if (entered_state.synchronized_update && entered_state.update_open) write_text(fd, END_UPDATE);
  entered_state.update_open = 0;
  write_text(fd, LEAVE_BEFORE_POP);
  if (entered_state.flags_pushed) write_text(fd, POP_KEYBOARD_FLAGS);
  entered_state.flags_pushed = 0;
  if (entered_state.console_palette) write_text(fd, RESET_PALETTE);
  if (entered_state.leave_alternate.empty())
    write_text(fd, CLEAR_SCREEN);
  else
    write_fully(fd, entered_state.leave_alternate.data(), entered_state.leave_alternate.size());
  ::tcdrain(fd);
  // TCSAFLUSH also throws away input not yet read, so no key bytes reach the shell.
  ::tcsetattr(fd, TCSAFLUSH, &entered_state.saved);
}

}  // namespace

void leave_terminal_from_signal() {
  leave_state();
}

Tty::Tty() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) error_ = std::string("cannot open /dev/tty: ") + std::strerror(errno);
}

Tty::~Tty() {
  leave();
  if (fd_ >= 0) ::close(fd_);
}

TermSize Tty::size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row};
}

void Tty::configure(const TtyModes& modes) {
  if (!entered_state.active) modes_ = modes;
}

bool Tty::enter() {
  if (entered_state.active) return true;
  termios saved{};
  if (::tcgetattr(fd_, &saved) != 0) {
    error_ = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  termios raw = saved;
  make_raw(raw);
  entered_state.fd = fd_;
  entered_state.saved = saved;
  entered_state.flags_pushed = 0;
  entered_state.update_open = 0;
  entered_state.synchronized_update = modes_.synchronized_update;
  entered_state.console_palette = modes_.console_palette;
  entered_state.leave_alternate = modes_.leave_alternate;
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    error_ = std::string("cannot set raw mode: ") + std::strerror(errno);
    return false;
  }
  entered_state.active = 1;
  write_all(modes_.enter_alternate);
  write_text(fd_, ENTER_SCREEN);
  return true;
}

void Tty::push_keyboard_flags() {
  if (!entered_state.active || entered_state.flags_pushed) return;
  entered_state.flags_pushed = 1;
  write_text(fd_, PUSH_KEYBOARD_FLAGS);
}

bool Tty::keyboard_flags_pushed() const {
  return entered_state.flags_pushed != 0;
}

void Tty::reapply_raw_mode() {
  if (!entered_state.active) return;
  termios raw = entered_state.saved;
  make_raw(raw);
  ::tcsetattr(fd_, TCSANOW, &raw);
}

void Tty::note_frame_cut_short(bool cut_short) {
  if (entered_state.active) entered_state.update_open = cut_short ? 1 : 0;
}

void Tty::leave() {
  if (fd_ >= 0 && entered_state.fd == fd_) leave_state();
}

bool Tty::write_all(std::string_view bytes) {
  return write_fully(fd_, bytes.data(), bytes.size());
}

}  // namespace terminal

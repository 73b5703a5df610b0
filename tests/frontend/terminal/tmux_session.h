// Runs a command in a detached tmux session of a given size, on a tmux server of its own, and
// reads back what the pane shows: the text, the colours of each cell, tmux's view of the
// terminal modes (alternate screen, cursor), and files the command leaves.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

namespace terminal::test {

using support::shell_output;
inline std::string run_command(const std::string& command) {
  return shell_output(command);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls `done` until it holds or `timeout` passes.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// One cell of the pane as capture-pane -e reports it.
struct PaneCell {
  std::string ch = " ";
  // The SGR colour parameters ("2;r;g;b", "5;n", or one number of the 16 colours such as "46"),
  // "" for the default.
  std::string fg, bg;
};

// Parses capture-pane -e output: SGR sequences and UTF-8 characters, one line per row.
inline std::vector<std::vector<PaneCell>> parse_capture(const std::string& text) {
  std::vector<std::vector<PaneCell>> rows(1);
  std::string fg, bg;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else if (b == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) ++end;
      if (end < text.size() && text[end] == 'm') {
        std::vector<std::string> p;
        std::stringstream params(text.substr(i + 2, end - i - 2));
        for (std::string v; std::getline(params, v, ';');) p.push_back(v);
        if (p.empty()) p.push_back("0");
        for (std::size_t k = 0; k < p.size(); ++k) {
          if (p[k] == "0" || p[k].empty()) {
            fg.clear();
            bg.clear();
          } else if (p[k] == "39") {
            fg.clear();
          } else if (p[k] == "49") {
            bg.clear();
          } else if (const int v = std::atoi(p[k].c_str());
                     (v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
            fg = p[k];
          } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
            bg = p[k];
          } else if ((p[k] == "38" || p[k] == "48") && k + 1 < p.size()) {
            const std::size_t n = p[k + 1] == "2" ? 4 : 2;
            std::string colour = p[k + 1];
            for (std::size_t j = 2; j <= n && k + j < p.size(); ++j) colour += ";" + p[k + j];
            (p[k] == "38" ? fg : bg) = colour;
            k += n;
          }
        }
      }
      i = end + 1;
    } else {
      std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      rows.back().push_back({text.substr(i, len), fg, bg});
      i += len;
    }
  }
  return rows;
}

class TmuxSession {
 public:
  // Starts `command` (run by sh) in a session of columns x rows.
  TmuxSession(const std::string& name, int columns, int rows, const std::string& command,
              const std::string& colorterm = "truecolor")
      : socket_("quillmoor-test-" + std::to_string(::getpid()) + "-" + name) {
    tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
         " -e COLORTERM=" + colorterm + " " + quote(command));
    socket_path_ = format("#{socket_path}");
  }
  // The server goes, and its socket with it.
  ~TmuxSession() {
    tmux("kill-server");
    if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string tmux(const std::string& args) const {
    return run_command("tmux -f /dev/null -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string format(const std::string& f) const {
    std::string v = tmux("display-message -p -t main " + quote(f));
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  std::string text() const { return tmux("capture-pane -p -t main"); }
  std::vector<std::vector<PaneCell>> cells() const {
    return parse_capture(tmux("capture-pane -e -N -p -t main"));
  }
  void send_keys(const std::string& keys) const { tmux("send-keys -t main " + keys); }
  void resize(int columns, int rows) const {
    tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  bool alternate_screen() const { return format("#{alternate_on}") == "1"; }
  bool cursor_visible() const { return format("#{cursor_flag}") == "1"; }

  // The process the pane's shell runs in the foreground, if any.
  std::optional<pid_t> child_of_shell() const {
    const std::string shell = format("#{pane_pid}");
    std::stringstream kids(read_file("/proc/" + shell + "/task/" + shell + "/children"));
    pid_t pid = 0;
    if (kids >> pid) return pid;
    return std::nullopt;
  }

  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

 private:
  std::string socket_;
  std::string socket_path_;
};

}  // namespace terminal::test

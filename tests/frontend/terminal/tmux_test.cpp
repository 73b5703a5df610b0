// quillmoor-term for real, in tmux: what the pane shows, the keys tmux sends (classic sequences:
// tmux has no kitty protocol, so this is the path with synthesized releases), and the terminal
// left as it was found on every way out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace terminal::test {
namespace {

constexpr char SIGN_OFF[] = "quillmoor 1997\n\n";

class ViewerRun {
 public:
  // `term`: the TERM the viewer runs under; tmux's own when empty.
  ViewerRun(const std::string& name, int columns, int rows,
            const std::string& colorterm = "truecolor", const std::string& term = "")
      : dir_(make_dir()), session_(name, columns, rows, script(dir_, term), colorterm) {}
  ~ViewerRun() { run_command("rm -rf " + TmuxSession::quote(dir_)); }

  TmuxSession& tmux() { return session_; }
  std::string out() const { return read_file(dir_ + "/out"); }
  std::string err() const { return read_file(dir_ + "/err"); }
  // The exit status, once the viewer has ended.
  std::optional<int> status() const {
    const std::string rc = read_file(dir_ + "/rc");
    if (rc.empty()) return std::nullopt;
    return std::stoi(rc);
  }
  bool ended() const { return status().has_value(); }
  bool stopped() const { return exists("stopped"); }
  void go_on() const { run_command("touch " + dir_ + "/go"); }
  bool exists(const std::string& file) const {
    return ::access((dir_ + "/" + file).c_str(), F_OK) == 0;
  }

  // The viewer is in the alternate screen and has drawn the picture's top-left cell.
  bool picture_at(int top, int left) const {
    if (!session_.alternate_screen()) return false;
    const auto cells = session_.cells();
    return int(cells.size()) > top && int(cells[std::size_t(top)].size()) > left &&
           !cells[std::size_t(top)][std::size_t(left)].bg.empty();
  }

  // The terminal as the shell had it: normal screen, cursor shown, line wrap on.
  void expect_restored() const {
    EXPECT_FALSE(session_.alternate_screen());
    EXPECT_TRUE(session_.cursor_visible());
    EXPECT_EQ(session_.format("#{wrap_flag}"), "1");
  }

 private:
  // The viewer under a shell with job control, as from a prompt. When the viewer stops, the shell
  // notes it and, once told to go on, brings it back to the foreground as `fg` does.
  static std::string script(const std::string& dir, const std::string& term) {
    const std::string env = term.empty() ? "" : "TERM=" + term + " ";
    return "set -m; " + env + std::string(QUILLMOOR_TERM) + " >" + dir + "/out 2>" + dir +
           "/err; s=$?; if [ $s = 148 ]; then touch " + dir + "/stopped; while [ ! -e " + dir +
           "/go ]; do sleep 0.05; done; fg >/dev/null; s=$?; fi; echo $s >" + dir +
           "/rc; exec sleep 600";
  }
  static std::string make_dir() {
    char templ[] = "/tmp/quillmoor-term-test-XXXXXX";
    const char* d = ::mkdtemp(templ);
    return d ? d : "/tmp";
  }
  std::string dir_;
  TmuxSession session_;
};

TEST(TmuxTerminal, DrawsCentredAndEndsOnEsc) {
  struct Size {
    int columns, rows;
  };
  for (const Size size : {Size{80, 25}, Size{100, 30}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    ViewerRun run("draw" + std::to_string(size.columns), size.columns, size.rows);
    const int top = (size.rows - 25) / 2, left = (size.columns - 80) / 2;
    ASSERT_TRUE(eventually([&] { return run.picture_at(top, left); })) << run.tmux().text();
    const auto cells = run.tmux().cells();
    // The picture covers exactly its 80x25 cells; the margins keep the terminal's default.
    EXPECT_FALSE(cells[std::size_t(top + 24)][std::size_t(left + 79)].bg.empty());
    if (top > 0) {
      for (const PaneCell& c : cells[std::size_t(top - 1)]) EXPECT_TRUE(c.bg.empty());
      EXPECT_TRUE(cells[std::size_t(top)][std::size_t(left - 1)].bg.empty());
    }
    EXPECT_FALSE(run.tmux().cursor_visible());
    EXPECT_EQ(run.tmux().format("#{wrap_flag}"), "0");

    run.tmux().send_keys("Escape");
    ASSERT_TRUE(eventually([&] { return run.ended(); })) << run.tmux().text();
    EXPECT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.out(), SIGN_OFF);
    EXPECT_EQ(run.err(), "");
    run.expect_restored();
  }
}

TEST(TmuxTerminal, IndexedColoursWithoutTruecolor) {
  ViewerRun run("indexed", 80, 25, "none");
  ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); }));
  EXPECT_EQ(run.tmux().cells()[0][0].bg, "5;16") << "black as palette entry 16";
  run.tmux().send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return run.ended(); }));
  EXPECT_EQ(run.status(), 0);
}

TEST(TmuxTerminal, SmallTerminalShowsNoticeUntilItGrows) {
  ViewerRun run("small", 70, 20);
  ASSERT_TRUE(eventually([&] { return run.tmux().text().find("80x25") != std::string::npos; }))
      << run.tmux().text();
  const std::string text = run.tmux().text();
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  int notice_row = -1;
  for (std::size_t r = 0; r < lines.size(); ++r)
    if (lines[r].find("80x25") != std::string::npos) notice_row = int(r);
  EXPECT_EQ(notice_row, 9) << "on the middle row";
  const std::string& line = lines[std::size_t(notice_row)];
  EXPECT_NE(line.find("bigger"), std::string::npos) << "whole, not cut: '" << line << "'";
  const std::size_t first = line.find_first_not_of(' ');
  EXPECT_LE(first, 70 - line.size() + 1) << "centred: '" << line << "'";
  EXPECT_GE(first + 1, 70 - line.size()) << "centred: '" << line << "'";
  for (std::size_t r = 0; r < lines.size(); ++r)
    if (int(r) != notice_row) {
      EXPECT_EQ(lines[r].find_first_not_of(' '), std::string::npos) << "row " << r;
    }

  run.tmux().resize(80, 25);
  ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); })) << run.tmux().text();
  EXPECT_EQ(run.tmux().text().find("80x25"), std::string::npos);

  run.tmux().resize(60, 20);  // and back to small
  ASSERT_TRUE(eventually([&] { return run.tmux().text().find("80x25") != std::string::npos; }));
  run.tmux().send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return run.ended(); }));
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.out(), SIGN_OFF);
  EXPECT_EQ(run.err(), "");
  run.expect_restored();
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT end the program the way Esc does: sign-off, status 0.
TEST(TmuxTerminal, EndingSignalsEndLikeEsc) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    ViewerRun run("signal" + std::to_string(sig), 80, 25);
    ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); }));
    const auto pid = run.tmux().child_of_shell();
    ASSERT_TRUE(pid);
    ::kill(*pid, sig);
    ASSERT_TRUE(eventually([&] { return run.ended(); }));
    EXPECT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.out(), SIGN_OFF);
    EXPECT_EQ(run.err(), "");
    run.expect_restored();
  }
}

TEST(TmuxTerminal, StopAndContinue) {
  ViewerRun run("stop", 80, 25);
  ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); }));
  const auto pid = run.tmux().child_of_shell();
  ASSERT_TRUE(pid);
  ::kill(*pid, SIGTSTP);
  // Stopped, with the terminal given back to the shell.
  ASSERT_TRUE(eventually([&] { return run.stopped(); })) << run.tmux().text();
  EXPECT_NE(read_file("/proc/" + std::to_string(*pid) + "/stat").find(") T "), std::string::npos);
  run.expect_restored();
  run.go_on();  // the shell's fg: SIGCONT and the terminal back
  ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); })) << "entered and drawn again";
  EXPECT_FALSE(run.tmux().cursor_visible());
  run.tmux().send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return run.ended(); }));
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.out(), SIGN_OFF);
  EXPECT_EQ(run.err(), "");
  run.expect_restored();
}

// A crash restores the terminal first, then dies of its signal.
TEST(TmuxTerminal, CrashSignalRestoresThenDies) {
  for (const int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    ViewerRun run("crash" + std::to_string(sig), 80, 25);
    ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); }));
    const auto pid = run.tmux().child_of_shell();
    ASSERT_TRUE(pid);
    ::kill(*pid, sig);
    ASSERT_TRUE(eventually([&] { return run.ended(); }));
    EXPECT_EQ(run.status(), 128 + sig) << "the shell saw it die of the signal";
    EXPECT_EQ(run.out(), "");
    run.expect_restored();
  }
}

// The real menu: its selection bar (black on palette entry 2, which the pulse fades through
// cyan with blue one step behind green), moving with the keys, and a page opened and closed.
struct Bar {
  int row = -1, col = -1, width = 0;
  std::string colour;
  std::string text;
};

// The pulse's colours (0, L, L +- 1) widened to 8 bits: no red, green and blue a few apart.
bool pulse_colour(const std::string& bg) {
  int r = -1, g = -1, b = -1;
  if (std::sscanf(bg.c_str(), "2;%d;%d;%d", &r, &g, &b) != 3) return false;
  const int d = g > b ? g - b : b - g;
  return r == 0 && d >= 1 && d <= 5;
}

std::optional<Bar> find_bar(const std::vector<std::vector<PaneCell>>& cells) {
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      if (pulse_colour(cells[r][c].bg)) {
        Bar bar{int(r), int(c), 0, cells[r][c].bg, ""};
        while (c < cells[r].size() && cells[r][c].bg == bar.colour) {
          bar.text += cells[r][c].ch;
          ++bar.width;
          ++c;
        }
        return bar;
      }
  return std::nullopt;
}

TEST(TmuxTerminal, MenuBarPulsesMovesAndOpensAPage) {
  ViewerRun run("menu", 80, 25);
  ASSERT_TRUE(eventually([&] { return run.picture_at(0, 0); }));
  std::optional<Bar> bar;
  eventually([&] { return (bar = find_bar(run.tmux().cells())).has_value(); },
             std::chrono::milliseconds(1500));
  ASSERT_TRUE(bar) << "no selection bar on the screen";
  EXPECT_EQ(bar->width, 11) << "editorial and a cell either side";
  EXPECT_NE(bar->text.find("editorial"), std::string::npos) << bar->text;
  EXPECT_TRUE(eventually([&] {
    const auto now = find_bar(run.tmux().cells());
    return now && now->colour != bar->colour;
  })) << "the bar pulses";

  run.tmux().send_keys("Right");
  std::optional<Bar> moved;
  EXPECT_TRUE(eventually([&] {
    moved = find_bar(run.tmux().cells());
    return moved && moved->col != bar->col;
  })) << "Right moves the bar to the next label";
  if (moved) {
    // tmux reports no releases: a tap must still move the bar once, not on and on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto settled = find_bar(run.tmux().cells());
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->col, moved->col) << "one tap, one move";
    EXPECT_EQ(moved->row, bar->row);
    EXPECT_EQ(moved->width, 9) << "results and a cell either side";
    EXPECT_NE(moved->text.find("results"), std::string::npos) << moved->text;
  }

  const std::string menu_text = run.tmux().text();
  run.tmux().send_keys("Enter");
  ASSERT_TRUE(eventually([&] { return !find_bar(run.tmux().cells()); })) << "a page opened";
  EXPECT_TRUE(eventually([&] { return run.tmux().text() != menu_text; })) << "the page shows";
  run.tmux().send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return find_bar(run.tmux().cells()).has_value(); }))
      << "back on the menu";
  run.tmux().send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return run.ended(); }));
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.out(), SIGN_OFF);
  EXPECT_EQ(run.err(), "");
  run.expect_restored();
}

// 16- and 8-colour terminals as tmux shows them: every cell in one of the 16 colours, the bar
// pulsing through them; the VT100 has no alternate screen and is cleared on leaving.
bool sixteen_colour(const std::string& sgr) {
  if (sgr.empty()) return true;
  const int v = std::atoi(sgr.c_str());
  return sgr == std::to_string(v) && ((v >= 30 && v <= 47) || (v >= 90 && v <= 107));
}

TEST(TmuxTerminal, SixteenColourTerminals) {
  for (const char* term : {"xterm-16color", "vt100"}) {
    SCOPED_TRACE(term);
    const bool vt100 = std::string(term) == "vt100";
    ViewerRun run(std::string("sixteen-") + term, 80, 25, "truecolor", term);
    ASSERT_TRUE(eventually([&] {
      return run.tmux().text().find("editorial") != std::string::npos;
    })) << run.tmux().text();
    EXPECT_EQ(run.tmux().alternate_screen(), !vt100);
    // Black, grey, cyan, light cyan; with 8 backgrounds black and cyan.
    const std::size_t pulse_steps = vt100 ? 2 : 4;
    std::set<std::string> bar_colours;
    eventually(
        [&] {
          const auto cells = run.tmux().cells();
          for (const auto& row : cells)
            for (const PaneCell& c : row) {
              EXPECT_TRUE(sixteen_colour(c.fg)) << c.fg;
              EXPECT_TRUE(sixteen_colour(c.bg)) << c.bg;
            }
          // The bar: the cell before "editorial".
          const std::string line = run.tmux().text().substr(0, run.tmux().text().find('\n'));
          const std::size_t at = line.find("editorial");
          if (at != std::string::npos && at > 0 && !cells.empty() && cells[0].size() > at)
            bar_colours.insert(cells[0][at - 1].bg);
          return bar_colours.size() >= pulse_steps;
        },
        std::chrono::milliseconds(4000));
    EXPECT_GE(bar_colours.size(), pulse_steps) << "the bar pulses";
    run.tmux().send_keys("Escape");
    ASSERT_TRUE(eventually([&] { return run.ended(); }));
    EXPECT_EQ(run.status(), 0) << run.err();
    EXPECT_EQ(run.out(), SIGN_OFF);
    EXPECT_EQ(run.err(), "");
    run.expect_restored();
    EXPECT_EQ(run.tmux().text().find("editorial"), std::string::npos) << "the picture is gone";
  }
}

}  // namespace
}  // namespace terminal::test

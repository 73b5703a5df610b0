// quillmoor-term with a file on its command line, in tmux: the file list, the file, back to the
// list, and Esc ending with the sign-off. A refused file ends before the terminal is touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tmux_session.h"

namespace terminal::test {
namespace {

class Folder {
 public:
  Folder() {
    char templ[] = "/tmp/quillmoor-term-file-XXXXXX";
    const char* d = ::mkdtemp(templ);
    path_ = d ? d : "/tmp";
  }
  ~Folder() { run_command("rm -rf " + TmuxSession::quote(path_)); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string viewer(const Folder& dir, const std::string& file) {
  return std::string(QUILLMOOR_TERM) + " " + TmuxSession::quote(file) + " >" + dir.path() +
         "/out 2>" + dir.path() + "/err; echo $? >" + dir.path() + "/rc; exec sleep 600";
}

TEST(TerminalWithAFile, ShowsTheListThenTheFileAndEndsOnEsc) {
  Folder dir;
  const std::string file = dir.path() + "/mine.ans";
  run_command("printf '\\033[1;33mmy own picture\\033[0m\\r\\n' >" + TmuxSession::quote(file));
  TmuxSession tmux("file", 80, 25, viewer(dir, file));
  auto shows = [&](const std::string& text) {
    return eventually([&] { return tmux.text().find(text) != std::string::npos; });
  };
  ASSERT_TRUE(shows("files::..")) << tmux.text();
  EXPECT_TRUE(shows("mine.ans"));
  EXPECT_TRUE(shows("no SAUCE record"));
  tmux.send_keys("Enter");
  ASSERT_TRUE(shows("my own picture")) << tmux.text();
  EXPECT_EQ(tmux.text().find("files::.."), std::string::npos);
  tmux.send_keys("Escape");
  ASSERT_TRUE(shows("files::..")) << tmux.text();
  // The Esc that closed the file must be over before the next one ends the list.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  tmux.send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return !read_file(dir.path() + "/rc").empty(); })) << tmux.text();
  EXPECT_EQ(read_file(dir.path() + "/rc"), "0\n");
  EXPECT_EQ(read_file(dir.path() + "/out"), "quillmoor 1997\n\n");
  EXPECT_EQ(read_file(dir.path() + "/err"), "");
  EXPECT_FALSE(tmux.alternate_screen());
}

// A picture twice the screen's width: the terminal shows the 80 columns the VGA's start address
// and panning put on the screen, whole cells; two Tabs take it to the right half.
TEST(TerminalWithAFile, AWidePictureIsPannedAcross) {
  Folder dir;
  const std::string file = dir.path() + "/wide.bin";
  {
    // 160 columns (a .bin without SAUCE), 25 rows: each half says which it is.
    std::ofstream out(file, std::ios::binary);
    for (int r = 0; r < 25; ++r) {
      const std::string left = "left half of row " + std::to_string(r);
      const std::string right = "right half of row " + std::to_string(r);
      for (int c = 0; c < 160; ++c) {
        const std::string& half = c < 80 ? left : right;
        const std::size_t at = std::size_t(c % 80);
        out << (at < half.size() ? half[at] : '.') << char(c < 80 ? 0x1E : 0x2F);
      }
    }
  }
  TmuxSession tmux("wide", 80, 25, viewer(dir, file));
  auto shows = [&](const std::string& text) {
    return eventually([&] { return tmux.text().find(text) != std::string::npos; });
  };
  ASSERT_TRUE(shows("160 x 25")) << tmux.text();
  tmux.send_keys("Enter");
  // The pane's row 3 starting with `text`.
  auto row_3_starts = [&](const std::string& text) {
    return eventually([&] {
      std::string t = tmux.text();
      for (int skip = 0; skip < 3 && t.find('\n') != std::string::npos; ++skip) {
        t.erase(0, t.find('\n') + 1);
      }
      return t.rfind(text, 0) == 0;
    });
  };
  ASSERT_TRUE(row_3_starts("left half of row 3")) << tmux.text();
  // Half a screen (40 columns) a Tab, a character a frame: the left half's last 40 columns,
  // then the right half; the second Tab ends at the right edge.
  tmux.send_keys("Tab");
  ASSERT_TRUE(row_3_starts(std::string(40, '.') + "right half of row 3")) << tmux.text();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.send_keys("Tab");
  ASSERT_TRUE(row_3_starts("right half of row 3")) << tmux.text();
  tmux.send_keys("Escape");
  ASSERT_TRUE(shows("files::..")) << tmux.text();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  tmux.send_keys("Escape");
  ASSERT_TRUE(eventually([&] { return !read_file(dir.path() + "/rc").empty(); })) << tmux.text();
  EXPECT_EQ(read_file(dir.path() + "/rc"), "0\n");
}

TEST(TerminalWithAFile, ARefusedFileLeavesTheTerminalAlone) {
  Folder dir;
  TmuxSession tmux("refused", 80, 25, viewer(dir, dir.path() + "/missing.ans"));
  ASSERT_TRUE(eventually([&] { return !read_file(dir.path() + "/rc").empty(); }));
  EXPECT_EQ(read_file(dir.path() + "/rc"), "2\n");
  EXPECT_EQ(read_file(dir.path() + "/err"),
            dir.path() + "/missing.ans: cannot open: No such file or directory\n");
  EXPECT_EQ(read_file(dir.path() + "/out"), "");
}

}  // namespace
}  // namespace terminal::test

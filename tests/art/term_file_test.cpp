// quillmoor-term with a file on its command line, in tmux: the file list, the file, back to the
// list, and Esc ending with the sign-off. A refused file ends before the terminal is touched.
#include <gtest/gtest.h>
#include <unistd.h>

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

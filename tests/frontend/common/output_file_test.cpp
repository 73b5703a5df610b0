// The one writer of every output: whole or absent, the old file kept until the new one is
// complete, links and devices by one rule, and no temporary file left by a failure, a signal or
// a kill.
#include "common/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace frontend {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/quillmoor-output-test-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Each kind of temporary file, with the same outcome.
const TemporaryKind KINDS[] = {TemporaryKind::unnamed_where_possible, TemporaryKind::named};

TEST_F(OutputFileTest, ReplacesWholeOnlyWhenCommitted) {
  for (const TemporaryKind kind : KINDS) {
    SCOPED_TRACE(int(kind));
    std::ofstream(path("out")) << "old";
    fs::permissions(path("out"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    OutputError error;
    {
      std::optional<OutputFile> out = OutputFile::open(path("out"), error, kind);
      ASSERT_TRUE(out) << error.text();
      ASSERT_TRUE(out->write("new, and longer", 15, error));
      EXPECT_EQ(read(path("out")), "old") << "replaced before the end";
      // Dropped without commit: the old file stays, nothing else is left.
    }
    EXPECT_EQ(read(path("out")), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"out"});

    std::optional<OutputFile> out = OutputFile::open(path("out"), error, kind);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->write("new", 3, error));
    ASSERT_TRUE(out->commit(error)) << error.text();
    EXPECT_EQ(read(path("out")), "new");
    EXPECT_EQ(fs::status(path("out")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(listing(), std::vector<std::string>{"out"});
    fs::remove(path("out"));
  }
}

// A new file gets the mode the umask leaves, as any program's new file does.
TEST_F(OutputFileTest, NewFileTakesTheUmask) {
  const mode_t old_mask = ::umask(027);
  for (const TemporaryKind kind : KINDS) {
    SCOPED_TRACE(int(kind));
    OutputError error;
    const std::string out = path(kind == TemporaryKind::named ? "named" : "unnamed");
    std::optional<OutputFile> file = OutputFile::open(out, error, kind);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->commit(error)) << error.text();
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
  ::umask(old_mask);
}

// The longest name a folder holds is written like any other: the temporary name is short.
TEST_F(OutputFileTest, LongestNamesFit) {
  for (const TemporaryKind kind : KINDS) {
    SCOPED_TRACE(int(kind));
    const std::string name(NAME_MAX, kind == TemporaryKind::named ? 'n' : 'u');
    OutputError error;
    ASSERT_TRUE(write_output(path(name), "x", 1, error)) << error.text();
    std::optional<OutputFile> file = OutputFile::open(path(name), error, kind);
    ASSERT_TRUE(file) << error.text();
    ASSERT_TRUE(file->write("yz", 2, error));
    ASSERT_TRUE(file->commit(error)) << error.text();
    EXPECT_EQ(read(path(name)), "yz");
  }
}

TEST_F(OutputFileTest, RefusalsSayWhyAndLeaveNothing) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("nowhere", dir_ / "dangling");
  std::ofstream(path("locked")) << "keep";
  fs::permissions(path("locked"), fs::perms::owner_read);
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {path("folder"), "cannot write: Is a directory"},
      {path("folder") + "/", "cannot write: Is a directory"},
      {path("x/"), "cannot write: Is a directory"},
      {path("dangling"), "cannot write: No such file or directory"},
      {path("missing/out"), "cannot create: No such file or directory"},
      {"", "cannot create: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OutputError error;
    EXPECT_FALSE(write_output(c.path, "x", 1, error));
    EXPECT_EQ(error.text(), c.error);
  }
  if (::geteuid() != 0) {
    // Not replaced behind the user's back because the folder allows it.
    OutputError error;
    EXPECT_FALSE(write_output(path("locked"), "x", 1, error));
    EXPECT_EQ(error.text(), "cannot write: Permission denied");
  }
  EXPECT_EQ(read(path("locked")), "keep");
  EXPECT_EQ(listing(), (std::vector<std::string>{"dangling", "folder", "locked"}));
}

TEST_F(OutputFileTest, LinksAreWrittenThroughAndDevicesInPlace) {
  std::ofstream(path("target")) << "old";
  fs::create_symlink("target", dir_ / "link");
  OutputError error;
  ASSERT_TRUE(write_output(path("link"), "new", 3, error)) << error.text();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(read(path("target")), "new");

  fs::create_symlink("/dev/null", dir_ / "null");
  std::optional<OutputFile> null = OutputFile::open(path("null"), error);
  ASSERT_TRUE(null);
  EXPECT_FALSE(null->replaces());
  ASSERT_TRUE(null->write("x", 1, error));
  ASSERT_TRUE(null->commit(error));
  EXPECT_TRUE(fs::is_symlink(dir_ / "null"));

  EXPECT_FALSE(write_output("/dev/full", "x", 1, error));
  EXPECT_EQ(error.text(), "cannot write: No space left on device");
  EXPECT_EQ(listing(), (std::vector<std::string>{"link", "null", "target"}));
}

// A process ended by a signal while its output is open: the named temporary file goes, and the
// process still ends by that signal, as the shell expects (130 for SIGINT, 143, 129). Killed, an
// unnamed one leaves nothing either.
TEST_F(OutputFileTest, SignalsAndKillsLeaveNoTemporaryFile) {
  struct Case {
    TemporaryKind kind;
    int sig;
  };
  const Case cases[] = {{TemporaryKind::named, SIGINT},
                        {TemporaryKind::named, SIGTERM},
                        {TemporaryKind::named, SIGHUP},
                        {TemporaryKind::unnamed_where_possible, SIGTERM},
                        {TemporaryKind::unnamed_where_possible, SIGKILL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(c.sig));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      OutputError error;
      std::optional<OutputFile> out = OutputFile::open(path("out.mp4"), error, c.kind);
      if (!out || !out->write("partial", 7, error)) ::_exit(99);
      (void)!::write(ready[1], "r", 1);
      ::pause();
      ::_exit(98);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    if (c.kind == TemporaryKind::named) {
      EXPECT_EQ(listing().size(), 1u) << "the temporary file is there while it writes";
    }
    ::kill(child, c.sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.sig);
    EXPECT_EQ(listing(), std::vector<std::string>{}) << "left behind";
  }
}

TEST_F(OutputFileTest, AnOutputThatIsAnInputIsFoundThroughLinks) {
  std::ofstream(path("in.ans")) << "art";
  fs::create_hard_link(dir_ / "in.ans", dir_ / "hard.png");
  fs::create_symlink("in.ans", dir_ / "soft.png");
  std::ofstream(path("other.png")) << "png";
  struct Case {
    std::string output;
    bool same;
  };
  const Case cases[] = {{path("in.ans"), true},     {path("hard.png"), true},
                        {path("soft.png"), true},   {dir_ / "." / "in.ans", true},
                        {path("other.png"), false}, {path("new.png"), false},
                        {"/dev/null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const auto same = output_is_an_input({path("other.txt"), c.output}, {path("in.ans")});
    EXPECT_EQ(same.has_value(), c.same);
    if (same) {
      EXPECT_EQ(same->output, c.output);
      EXPECT_EQ(same->input, path("in.ans"));
    }
  }
  // A terminal or a pipe may be read and written at once.
  EXPECT_FALSE(output_is_an_input({"/dev/null"}, {"/dev/null"}));
}

// An opened folder lists every file below it, so none of them may be an output; a new file in
// it, or a file beside it, may.
TEST_F(OutputFileTest, AFileOfAnInputFolderIsAnInput) {
  fs::create_directories(dir_ / "art" / "pack");
  std::ofstream(path("art/pack/a.ans")) << "art";
  std::ofstream(path("beside.ans")) << "art";
  fs::create_symlink("art/pack/a.ans", dir_ / "link.png");
  struct Case {
    std::string output;
    bool same;
  };
  const Case cases[] = {{path("art/pack/a.ans"), true},
                        {path("link.png"), true},
                        {path("art/new.png"), false},
                        {path("beside.ans"), false},
                        {path("art"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const auto same = output_is_an_input({c.output}, {path("art")});
    EXPECT_EQ(same.has_value(), c.same);
    EXPECT_TRUE(!same || same->in_folder);
  }
}

}  // namespace
}  // namespace frontend

// The quillmoor-art command as a user and the build run it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "art/input_file.h"

#include "support/process.h"
#include "test_util.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using support::run_process;

// Runs the built tool as a child process and judges it from outside: by its exit status, the exact
// text on its error stream and the files it leaves. Each test works in a folder of its own that
// the fixture makes and removes; inputs go in through write and results come back through read or
// listing. Success gives status 0, a file or art that cannot be used gives 1, and a bad command
// line or an output that is the input gives 2. Messages about the content of the art start with
// the file and line, while those about opening or writing a file start with the tool's name.
const std::string TOOL = QUILLMOOR_ART_TOOL;

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("quillmoor-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // remove_all deletes links themselves and does not follow them, so the links to /dev/zero,
  // /dev/null and /dev/full made below leave the devices alone.
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the tool is started on it. Binary mode keeps \r\n and control bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so callers check the size or the
    // whole content.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(Cli, CheckAcceptsGoodArt) {
  const std::string file = write("good.ans", "\x1b[1;34mhello\r\n\x1b[0mthere");
  const support::ProcessResult r = run_process({TOOL, "check", file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(Cli, CheckReportsFileAndLine) {
  const std::string file = write("bad.ans", "one\r\ntwo\r\n\x1b[5X");
  const support::ProcessResult r = run_process({TOOL, "check", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, file + ":3: unsupported escape sequence ESC[5X\n");
}

TEST_F(Cli, BinWritesRowsOf160Bytes) {
  const std::string file = write("two.ans", "A\r\n\x1b[1;31mB");
  const std::string out = (dir_ / "two.bin").string();
  ASSERT_EQ(run_process({TOOL, "bin", file, out}).status, 0);
  const std::string bin = read(out);
  // Two rows of 80 cells, two bytes a cell: 2 * 80 * 2 = 320.
  ASSERT_EQ(bin.size(), 320u);
  // A cell is the character, then its attribute. The length 4 is given because the literal holds
  // NULs, which would otherwise end the string after two bytes; the second cell, never drawn, is
  // all zero.
  EXPECT_EQ(bin.substr(0, 4), std::string("A\x07\0\0", 4));
  // Row 1 starts at byte 160. Red is 4 in the attribute and bold adds 8, which makes 0x0c.
  EXPECT_EQ(bin.substr(160, 2), "B\x0c");
}

TEST_F(Cli, BinOfBadArtWritesNothing) {
  const std::string file = write("bad.ans", "\x1b[m");
  const std::string out = (dir_ / "bad.bin").string();
  EXPECT_EQ(run_process({TOOL, "bin", file, out}).status, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, PackChecksNameTheFileAndRule) {
  // A file named as a pack image is held to that image's rules.
  const std::string file = write("ansi-1-halcyon.ans", "\x1b[32mgreen\x1a" + test::sauce_record(1));
  const support::ProcessResult plain = run_process({TOOL, "check", file});
  EXPECT_EQ(plain.status, 0);
  const support::ProcessResult pack = run_process({TOOL, "check", "--pack", file});
  EXPECT_EQ(pack.status, 1);
  // Both messages are looked for in the output of one run, so the check must go on after the first
  // broken rule.
  EXPECT_NE(pack.err.find(file + ":1: SAUCE lines 1, the pack stores 23 rows"), std::string::npos)
      << pack.err;
  EXPECT_NE(pack.err.find(file + ":1: row 0 column 0: 'g' attribute 0x02"), std::string::npos)
      << pack.err;
  const std::string out = (dir_ / "halcyon.cpp").string();
  // The cpp command holds the file to the pack's rules without being given --pack, and leaves no
  // output when they are broken.
  EXPECT_EQ(run_process({TOOL, "cpp", file, out}).status, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, BadUsage) {
  // In turn: no command, a command without its file, bin without an output, an unknown command,
  // and a name the pack does not have. The test creates none of the files named, yet status 2 is
  // wanted and not the 1 of a missing file.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{TOOL},
                                             {TOOL, "check"},
                                             {TOOL, "bin", "x.ans"},
                                             {TOOL, "convert", "a", "b"},
                                             {TOOL, "cpp", "not-in-the-pack.ans", "out.cpp"}}) {
    const support::ProcessResult r = run_process(args);
    EXPECT_EQ(r.status, 2);
    // One newline means the complaint is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Cli, MissingFile) {
  const std::string missing = (dir_ / "none.ans").string();
  const support::ProcessResult r = run_process({TOOL, "check", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quillmoor-art: " + missing + ": cannot open: No such file or directory\n");
}

// What is in a folder, recursively, sorted.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    // The name is worked out from the path's text alone, so a link is listed under its own name
    // and not its target's.
    names.push_back(e.path().lexically_relative(dir).string());
  }
  // Directory iteration has no fixed order; the sort lets tests compare against a literal list,
  // which must itself be in byte order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Cli, HostileInputsAreRefusedNamingTheFile) {
  // Each would block, grow without bound or fail with a message that names no file.
  const std::string zero = (dir_ / "zero.ans").string();
  // Reading through this link would never reach an end.
  fs::create_symlink("/dev/zero", zero);
  const std::string fifo = (dir_ / "fifo.ans").string();
  // Nothing ever opens this pipe for writing, so a plain open for reading would wait forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir_ / "folder.ans").string();
  fs::create_directory(folder);
  const std::string huge = (dir_ / "huge.ans").string();
  std::ofstream(huge).put('A');
  // The file is stretched to one byte past the limit without writing those bytes out.
  fs::resize_file(huge, MAX_INPUT_FILE_BYTES + 1);
  const std::string largest = (dir_ / "largest.ans").string();
  // One letter and MAX_INPUT_FILE_BYTES - 1 newlines come to exactly the limit.
  std::ofstream(largest) << "A" << std::string(MAX_INPUT_FILE_BYTES - 1, '\n');
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {zero, zero + ": not a regular file"},
      {fifo, fifo + ": not a regular file"},
      {folder, folder + ": not a regular file"},
      {huge, huge + ": too large"},
      {"/dev/stdin", "/dev/stdin: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The loop variable is a std::string so that the comparison with "bin" below compares text and
    // not pointers.
    for (const std::string command : {"check", "bin"}) {
      std::vector<std::string> args = {TOOL, command, c.path};
      // All the cases share this output path; the one check after the loop covers them all.
      if (command == "bin") args.push_back((dir_ / "out.bin").string());
      const support::ProcessResult r = run_process(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "quillmoor-art: " + c.error + "\n");
    }
  }
  // A file of exactly the limit is read whole, then judged as art.
  const support::ProcessResult r = run_process({TOOL, "check", largest});
  EXPECT_EQ(r.status, 1);
  // A complaint about the content, and not "too large", shows that the file got past the size
  // check.
  EXPECT_NE(r.err.find("beyond the 255"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

TEST_F(Cli, EmptyArtIsNoPicture) {
  // Two ways to have no rows: a file of no bytes, and one whose first byte already ends the art,
  // with only a SAUCE record after it.
  for (const std::string& bytes :
       {std::string(), std::string("\x1a").append(test::sauce_record(0))}) {
    const std::string file = write("empty.ans", bytes);
    const std::string out = (dir_ / "empty.bin").string();
    const support::ProcessResult r = run_process({TOOL, "bin", file, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, file + ":1: the art draws nothing (no rows)\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

// Output paths as a careful user (or a mistaken one) names them. After each run the folder
// holds exactly what it should: no temporary file, no link replaced, no input overwritten.
TEST_F(Cli, OutputPathsOfEveryKind) {
  const std::string art = "A\r\nB";
  std::string bin_of_art(320, '\0');  // two rows: A and B in light grey
  bin_of_art.replace(0, 2, "A\x07");
  bin_of_art.replace(160, 2, "B\x07");

  using Prepare = std::function<std::string(const fs::path& dir, const std::string& in)>;
  using Verify = std::function<void(const fs::path& dir)>;
  // One row of the table: the loop below calls prepare in a fresh folder that already holds the
  // input, passes the path it returns to the tool, then compares status, message and folder. A
  // null verify means there is nothing more to look at.
  struct Case {
    const char* name;
    Prepare prepare;  // makes what the test needs and returns OUT
    int status;
    std::string error;  // after "OUT: "; empty when it succeeds
    // Everything the folder must hold afterwards, the input included, in the order listing sorts
    // it.
    std::vector<std::string> left;
    Verify verify;
  };
  const std::vector<Case> cases = {
      {"a new file",
       [](const fs::path& d, const std::string&) { return (d / "new.bin").string(); },
       0,
       "",
       {"in.ans", "new.bin"},
       [&](const fs::path& d) { EXPECT_EQ(read((d / "new.bin").string()), bin_of_art); }},
      {"an existing file is replaced keeping its mode",
       [](const fs::path& d, const std::string&) {
         const fs::path out = d / "old.bin";
         std::ofstream(out) << "old";
         // Owner-only access differs from what a new file usually gets, so an output recreated
         // with default permissions would show.
         fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
         return out.string();
       },
       0,
       "",
       {"in.ans", "old.bin"},
       [&](const fs::path& d) {
         EXPECT_EQ(read((d / "old.bin").string()), bin_of_art);
         EXPECT_EQ(fs::status(d / "old.bin").permissions() & fs::perms::all,
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a link to a file writes the file, the link stays",
       [](const fs::path& d, const std::string&) {
         std::ofstream(d / "target.bin") << "old";
         // A relative target is resolved from the link's own folder, so it reaches target.bin
         // wherever the tool runs.
         fs::create_symlink("target.bin", d / "link.bin");
         return (d / "link.bin").string();
       },
       0,
       "",
       {"in.ans", "link.bin", "target.bin"},
       [&](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.bin"));
         EXPECT_EQ(read((d / "target.bin").string()), bin_of_art);
       }},
      {"a link to a device is written in place, the link stays",
       [](const fs::path& d, const std::string&) {
         fs::create_symlink("/dev/null", d / "stdout");
         return (d / "stdout").string();
       },
       0,
       "",
       {"in.ans", "stdout"},
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "stdout"));
         // Had the device been replaced by a renamed file, this would be a regular file.
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
       }},
      {"a link to a full device reports the reason, the link stays",
       [](const fs::path& d, const std::string&) {
         // Every write to /dev/full fails for lack of space, so even 320 bytes bring out the
         // error.
         fs::create_symlink("/dev/full", d / "full");
         return (d / "full").string();
       },
       1,
       "cannot write: No space left on device",
       {"full", "in.ans"},
       [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "full")); }},
      {"a folder",
       [](const fs::path& d, const std::string&) {
         fs::create_directory(d / "somedir");
         return (d / "somedir").string();
       },
       1,
       "cannot write: Is a directory",
       {"in.ans", "somedir"},
       nullptr},
      {"a folder with a slash",
       [](const fs::path& d, const std::string&) {
         fs::create_directory(d / "somedir");
         return (d / "somedir").string() + "/";
       },
       1,
       "cannot write: Is a directory",
       {"in.ans", "somedir"},
       nullptr},
      {"a link to nowhere",
       [](const fs::path& d, const std::string&) {
         // The target must not be created either: nowhere.bin would turn up in the listing.
         fs::create_symlink("nowhere.bin", d / "dangling.bin");
         return (d / "dangling.bin").string();
       },
       1,
       "cannot write: No such file or directory",
       {"dangling.bin", "in.ans"},
       nullptr},
      {"a missing folder",
       [](const fs::path& d, const std::string&) { return (d / "missing" / "out.bin").string(); },
       1,
       "cannot create: No such file or directory",
       {"in.ans"},
       nullptr},
      {"the input itself",
       [](const fs::path&, const std::string& in) { return in; },
       2,
       "is the input file",
       {"in.ans"},
       nullptr},
      {"a hard link of the input",
       [](const fs::path& d, const std::string& in) {
         // The two names share one file but not a path, so comparing path text would miss that
         // they are the same.
         fs::create_hard_link(in, d / "same.bin");
         return (d / "same.bin").string();
       },
       2,
       "is the input file",
       {"in.ans", "same.bin"},
       nullptr},
      {"a link to the input",
       [](const fs::path& d, const std::string&) {
         fs::create_symlink("in.ans", d / "same.bin");
         return (d / "same.bin").string();
       },
       2,
       "is the input file",
       {"in.ans", "same.bin"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases reuse names such as somedir and same.bin, and the listing is compared exactly, so
    // nothing may carry over from the case before.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string in = write("in.ans", art);
    const std::string out = c.prepare(dir_, in);
    const support::ProcessResult r = run_process({TOOL, "bin", in, out});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.error.empty() ? "" : "quillmoor-art: " + out + ": " + c.error + "\n");
    EXPECT_EQ(listing(dir_), c.left);
    EXPECT_EQ(read(in), art) << "the input changed";
    if (c.verify) c.verify(dir_);
  }
}

// /dev/null and /dev/full named directly, each made a mount point in a mount namespace of the
// test's own first: a tool that renamed over them would fail there instead of replacing the
// machine's devices.
TEST_F(Cli, DevicesAreWrittenInPlace) {
  // Tries a harmless command first, since the system may not allow such namespaces; the test is
  // then skipped and does not fail.
  if (run_process({"unshare", "-rm", "true"}).status != 0) {
    GTEST_SKIP() << "no mount namespace here (unshare -rm)";
  }
  const std::string in = write("in.ans", "A");
  // After the script, "sh" becomes $0, the tool $1 and the input $2. Each run's status is echoed,
  // so it is read from the output, and the script itself ends with 0 unless a mount failed, which
  // gives 99.
  const support::ProcessResult r = run_process(
      {"unshare", "-rm", "sh", "-c",
       "mount --bind /dev/null /dev/null && mount --bind /dev/full /dev/full || exit 99; "
       "\"$1\" bin \"$2\" /dev/null; echo $?; \"$1\" bin \"$2\" /dev/full; echo $?",
       "sh", TOOL, in});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0\n1\n");
  EXPECT_EQ(r.err, "quillmoor-art: /dev/full: cannot write: No space left on device\n");
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"in.ans"});
}

// A file system that fills up part-way: a 4 KiB tmpfs in a mount namespace of the test's own.
// The old output survives whole and no temporary file is left.
TEST_F(Cli, FullFileSystemKeepsTheOldOutput) {
  if (run_process({"unshare", "-rm", "true"}).status != 0) {
    GTEST_SKIP() << "no mount namespace here (unshare -rm)";
  }
  const std::string in = write("tall.ans", std::string(100, '\n') + "A");  // 101 rows, 16 KB
  const fs::path mnt = dir_ / "mnt";
  fs::create_directory(mnt);
  // Here $1 is the mount folder, $2 the tool and $3 the input. The tmpfs exists only inside this
  // namespace, so the script itself must list and print what is left; the tool's status is saved
  // in s first because ls and cat would overwrite it.
  const support::ProcessResult r = run_process(
      {"unshare", "-rm", "sh", "-c",
       "mount -t tmpfs -o size=4k tmpfs \"$1\" || exit 99; printf old > \"$1/out.bin\"; "
       "\"$2\" bin \"$3\" \"$1/out.bin\"; s=$?; ls -A \"$1\"; cat \"$1/out.bin\"; exit $s",
       "sh", mnt.string(), TOOL, in});
  // 99 means the mount failed, so the tool never ran.
  ASSERT_NE(r.status, 99) << r.err;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quillmoor-art: " + (mnt / "out.bin").string() +
                       ": cannot write: No space left on device\n");
  // ls -A also shows names that start with a dot, so a hidden temporary file would appear here.
  // "old" was written without a newline, so none follows it.
  EXPECT_EQ(r.out, "out.bin\nold");
}

}  // namespace
}  // namespace art

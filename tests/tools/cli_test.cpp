// The quillmoor-art command as a user and the build run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_process.h"
#include "test_util.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using test::run_process;

const std::string kTool = QUILLMOOR_ART_TOOL;

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillmoor-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(Cli, CheckAcceptsGoodArt) {
  const std::string file = write("good.ans", "\x1b[1;34mhello\r\n\x1b[0mthere");
  const test::ProcessResult r = run_process({kTool, "check", file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(Cli, CheckReportsFileAndLine) {
  const std::string file = write("bad.ans", "one\r\ntwo\r\n\x1b[5X");
  const test::ProcessResult r = run_process({kTool, "check", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, file + ":3: unsupported escape sequence ESC[5X\n");
}

TEST_F(Cli, BinWritesRowsOf160Bytes) {
  const std::string file = write("two.ans", "A\r\n\x1b[1;31mB");
  const std::string out = (dir_ / "two.bin").string();
  ASSERT_EQ(run_process({kTool, "bin", file, out}).status, 0);
  const std::string bin = read(out);
  ASSERT_EQ(bin.size(), 320u);
  EXPECT_EQ(bin.substr(0, 4), std::string("A\x07\0\0", 4));
  EXPECT_EQ(bin.substr(160, 2), "B\x0c");
}

TEST_F(Cli, BinOfBadArtWritesNothing) {
  const std::string file = write("bad.ans", "\x1b[m");
  const std::string out = (dir_ / "bad.bin").string();
  EXPECT_EQ(run_process({kTool, "bin", file, out}).status, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, PackChecksNameTheFileAndRule) {
  // A file named as a pack image is held to that image's rules.
  const std::string file = write("ansi-1-halcyon.ans", "\x1b[32mgreen\x1a" + test::sauce_record(1));
  const test::ProcessResult plain = run_process({kTool, "check", file});
  EXPECT_EQ(plain.status, 0);
  const test::ProcessResult pack = run_process({kTool, "check", "--pack", file});
  EXPECT_EQ(pack.status, 1);
  EXPECT_NE(pack.err.find(file + ":1: SAUCE lines 1, the pack stores 23 rows"), std::string::npos)
      << pack.err;
  EXPECT_NE(pack.err.find(file + ":1: row 0 column 0: 'g' attribute 0x02"), std::string::npos)
      << pack.err;
  const std::string out = (dir_ / "halcyon.cpp").string();
  EXPECT_EQ(run_process({kTool, "cpp", file, out}).status, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, BadUsage) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{kTool},
                                             {kTool, "check"},
                                             {kTool, "bin", "x.ans"},
                                             {kTool, "convert", "a", "b"},
                                             {kTool, "cpp", "not-in-the-pack.ans", "out.cpp"}}) {
    const test::ProcessResult r = run_process(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Cli, MissingFile) {
  const test::ProcessResult r = run_process({kTool, "check", (dir_ / "none.ans").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace art

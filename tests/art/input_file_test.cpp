// Reading the art file a user names: regular files whole, up to a limit, and nothing else.
#include "art/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace art {
namespace {

namespace fs = std::filesystem;

class InputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillmoor-input-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  static std::string error_of(const std::string& path, std::size_t limit) {
    try {
      read_input_file(path, limit);
    } catch (const InputFileError& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir_;
};

TEST_F(InputFile, ReadsARegularFileWholeUpToTheLimit) {
  const std::string path = file("art.ans", "0123456789");
  EXPECT_EQ(read_input_file(path, 10),
            (std::vector<std::uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_EQ(error_of(path, 9), path + ": too large");
  EXPECT_TRUE(read_input_file(file("empty.ans", ""), 0).empty());
  fs::create_symlink(path, dir_ / "link.ans");
  EXPECT_EQ(read_input_file((dir_ / "link.ans").string(), 10).size(), 10u);
}

TEST_F(InputFile, RefusesWhatIsNoRegularFileNamingIt) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir_.string(), std::string("/dev/zero")}) {
    EXPECT_EQ(error_of(path, MAX_INPUT_FILE_BYTES), path + ": not a regular file");
  }
  const std::string missing = (dir_ / "missing.ans").string();
  EXPECT_EQ(error_of(missing, MAX_INPUT_FILE_BYTES),
            missing + ": cannot open: No such file or directory");
}

}  // namespace
}  // namespace art

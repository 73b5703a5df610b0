// Debian's ansilove as the oracle: it renders each art source, and it renders the .bin that
// quillmoor-art makes of the same source; the two pictures must agree pixel for pixel.
//
// ansilove sizes an .ans picture by the last row the art writes on and ignores the SAUCE lines
// field, while a .bin shows every row the image stores. The rows both show must be identical;
// the .bin's further rows are the image's unwritten rows and must be black.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "pack/pack.h"
#include "support/png_decode.h"
#include "support/process.h"

namespace art {
namespace {

namespace fs = std::filesystem;

using support::decode_png;
using support::Picture;

std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

std::vector<fs::path> sources() {
  std::vector<fs::path> out;
  for (const pack::PackImage& p : pack::IMAGES) {
    out.push_back(fs::path(QUILLMOOR_CONTENT_DIR) / (std::string(p.stem) + ".ans"));
  }
  for (const auto& entry : fs::directory_iterator(QUILLMOOR_FIXTURES)) {
    if (entry.path().extension() == ".ans") out.push_back(entry.path());
  }
  return out;
}

bool ice_colours(const fs::path& source) {
  std::ifstream in(source, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const Conversion conv = convert(bytes);
  return conv.sauce && conv.sauce->ice_colours();
}

class Oracle : public ::testing::Test {
 protected:
  void SetUp() override {
    ansilove_ = find_in_path("ansilove");
    if (ansilove_.empty()) {
      // On a developer's machine the oracle may be missing; in CI it must run.
      if (std::getenv("CI"))
        FAIL() << "ansilove is not installed (apt package ansilove) and CI is set";
      GTEST_SKIP() << "ansilove is not installed (apt package ansilove)";
    }
    dir_ = fs::temp_directory_path() / ("quillmoor-oracle-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void render(std::vector<std::string> args, const fs::path& input, const fs::path& png, bool ice) {
    args.insert(args.begin(), ansilove_);
    if (ice) args.push_back("-i");
    for (const std::string& a : {std::string("-q"), std::string("-b"), std::string("9"),
                                 std::string("-o"), png.string(), input.string()}) {
      args.push_back(a);
    }
    const support::ProcessResult r = support::run_process(args);
    ASSERT_EQ(r.status, 0) << "ansilove failed on " << input << ": " << r.err;
  }

  std::string ansilove_;
  fs::path dir_;
};

TEST_F(Oracle, BinRendersAsTheSourceDoes) {
  for (const fs::path& source : sources()) {
    SCOPED_TRACE(source.string());
    const std::string stem = source.stem().string();
    const fs::path bin = dir_ / (stem + ".bin");
    const fs::path from_ans = dir_ / (stem + "-ans.png");
    const fs::path from_bin = dir_ / (stem + "-bin.png");
    const support::ProcessResult tool =
        support::run_process({QUILLMOOR_ART_TOOL, "bin", source.string(), bin.string()});
    ASSERT_EQ(tool.status, 0) << tool.err;
    const bool ice = ice_colours(source);
    render({}, source, from_ans, ice);
    render({"-c", "80"}, bin, from_bin, ice);

    std::string error;
    const Picture a = decode_png(from_ans, error);
    const Picture b = decode_png(from_bin, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(a.width, 720);
    ASSERT_EQ(b.width, 720);
    ASSERT_EQ(static_cast<std::uintmax_t>(b.height / 16 * 160), fs::file_size(bin));
    ASSERT_LE(a.height, b.height) << "the art draws on rows the .bin does not have";

    long differing = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const std::uint8_t* pb = b.pixel(x, y);
        static const std::uint8_t BLACK[4] = {0, 0, 0, 255};
        const std::uint8_t* pa = y < a.height ? a.pixel(x, y) : BLACK;
        if (!std::equal(pa, pa + 4, pb)) {
          if (differing++ == 0) first_x = x, first_y = y;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "first at pixel " << first_x << "," << first_y << " (cell column "
                            << first_x / 9 << ", row " << first_y / 16 << ")";
  }
}

}  // namespace
}  // namespace art

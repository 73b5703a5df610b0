// quillmoor-art png of every format against Debian's ansilove, pixel for pixel: the fixtures whose
// pictures carry their own font and palette (XBin plain, compressed, of 512 characters, of 1, 8
// and 32 lines; ArtWorx; iCE Draw), and those drawn in the console font only in the characters
// that ansilove's font and the VGA's draw alike (TundraDraw in colours the DAC holds exactly, a
// .bin of 160 columns). A PCBoard file against its twin written as ANSI. Then each of them opened
// in quillmoor-capture: its first screenful is exactly the whole image's top left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "format_fixtures.h"
#include "render/png.h"
#include "support/process.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using fixtures::Fixture;
using render::Picture;

class FormatPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillmoor-pixels-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Picture read(const fs::path& file) const {
    std::string error;
    const std::optional<Picture> p = render::read_png(file.string(), error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Picture();
  }

  Picture ours(const std::string& name) const {
    const fs::path out = dir_ / (name + ".png");
    const support::ProcessResult r = support::run_process(
        {QUILLMOOR_ART_TOOL, "png", (fixtures::dir() / name).string(), out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return read(out);
  }

  Picture ansilove(const std::string& name, const std::string& options) const {
    std::vector<std::string> args = {"/usr/bin/ansilove", "-q"};
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    const fs::path out = dir_ / (name + "-ansilove.png");
    args.insert(args.end(), {"-o", out.string(), (fixtures::dir() / name).string()});
    const support::ProcessResult r = support::run_process(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return read(out);
  }

  // The first screenful of the file opened from the list: frame 12 of Enter tapped in frame 5.
  Picture screen(const std::string& name) const {
    const fs::path out = dir_ / (name + "-screen.png");
    const support::ProcessResult r = support::run_process(
        {QUILLMOOR_CAPTURE, "--open", (fixtures::dir() / name).string(), "--keys",
         "wait 5, tap enter, wait 10, tap esc, wait 10, tap esc, wait 5", "--png",
         "12:" + out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return read(out);
  }

  fs::path dir_;
};

// The first pixel of the area `width` x `height` from the top left at which two pictures differ,
// as "x, y", or empty.
std::string first_difference(const Picture& a, const Picture& b, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (a.at(x, y) != b.at(x, y)) return std::to_string(x) + ", " + std::to_string(y);
    }
  }
  return "";
}

std::vector<Fixture> compared_fixtures() {
  std::vector<Fixture> out;
  for (const Fixture& f : fixtures::all_fixtures()) {
    if (f.has("pixels")) out.push_back(f);
  }
  return out;
}

TEST_F(FormatPixels, QuillmoorArtPngDrawsWhatAnsiloveDraws) {
  if (access("/usr/bin/ansilove", X_OK) != 0) {
    if (std::getenv("CI")) FAIL() << "ansilove is not installed";
    GTEST_SKIP() << "ansilove is not installed";
  }
  const std::vector<Fixture> all = compared_fixtures();
  ASSERT_FALSE(all.empty());
  for (const Fixture& f : all) {
    SCOPED_TRACE(f.name);
    const std::string how = f.get("pixels");
    const Picture mine = ours(f.name);
    const bool twin = how.rfind("twin=", 0) == 0;
    const Picture theirs = twin ? ours(how.substr(5)) : ansilove(f.name, how);
    const int dots = std::stoi(f.get("dots"));
    EXPECT_EQ(mine.width, std::stoi(f.get("columns")) * dots);
    ASSERT_EQ(mine.width, theirs.width);
    // ansilove leaves out a last row that a TundraDraw cursor move leads to; it draws no other
    // picture shorter than ours.
    if (f.get("kind") == "TundraDraw") {
      EXPECT_GE(theirs.height, mine.height - 16);
      EXPECT_LE(theirs.height, mine.height);
    } else {
      EXPECT_EQ(theirs.height, mine.height);
    }
    const int height = std::min(mine.height, theirs.height);
    EXPECT_EQ(first_difference(mine, theirs, mine.width, height), "");
  }
}

TEST_F(FormatPixels, TheFirstScreenfulIsTheWholeImagesTopLeft) {
  for (const Fixture& f : compared_fixtures()) {
    SCOPED_TRACE(f.name);
    const Picture whole = ours(f.name);
    const Picture shown = screen(f.name);
    const int dots = std::stoi(f.get("dots"));
    ASSERT_EQ(shown.width, 80 * dots) << "the screen at the file's dot width";
    ASSERT_EQ(shown.height, 400);
    EXPECT_EQ(first_difference(whole, shown, std::min(whole.width, shown.width),
                               std::min(whole.height, shown.height)),
              "");
  }
}

}  // namespace
}  // namespace art

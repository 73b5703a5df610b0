// PNG files through libspng, and quillmoor-capture's --png and --scale.
#include "render/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using render::Picture;

std::string temp(const std::string& name) {
  return ::testing::TempDir() + "/" + name;
}

TEST(Png, WritesAndReadsBackTheSamePixels) {
  Picture p(37, 5);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
  std::string error;
  ASSERT_TRUE(render::write_png(temp("roundtrip.png"), p, error)) << error;
  const auto back = render::read_png(temp("roundtrip.png"), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, p);
}

TEST(Png, ReportsFilesItCannotWriteOrRead) {
  std::string error;
  EXPECT_FALSE(render::write_png("/nonexistent-dir/x.png", Picture(2, 2), error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  EXPECT_FALSE(render::write_png(temp("empty.png"), Picture(), error));
  error.clear();
  EXPECT_FALSE(render::read_png(temp("missing.png"), error));
  EXPECT_FALSE(error.empty());
  // Not a PNG at all.
  std::FILE* f = std::fopen(temp("text.png").c_str(), "w");
  std::fputs("not a png\n", f);
  std::fclose(f);
  error.clear();
  EXPECT_FALSE(render::read_png(temp("text.png"), error));
  EXPECT_FALSE(error.empty());
}

int capture(const std::string& args) {
  const int raw = std::system(
      (std::string("'") + QUILLMOOR_CAPTURE + "' " + args + " >/dev/null 2>" + temp("capture.err"))
          .c_str());
  return WEXITSTATUS(raw);
}

TEST(CapturePng, WritesFramesAtBothScales) {
  ASSERT_EQ(
      capture("--keys 'wait 5, tap esc' --png 2:" + temp("f2.png") + " --png 3:" + temp("f3.png")),
      0);
  std::string error;
  for (const char* name : {"f2.png", "f3.png"}) {
    const auto p = render::read_png(temp(name), error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->width, 720);
    EXPECT_EQ(p->height, 400);
  }
  ASSERT_EQ(capture("--keys 'wait 5, tap esc' --scale 2 --png 2:" + temp("big.png")), 0);
  const auto big = render::read_png(temp("big.png"), error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(big->width, 1440);
  EXPECT_EQ(big->height, 1080);
}

TEST(CapturePng, RejectsBadOptions) {
  for (const char* args :
       {"--png", "--png 5", "--png x:f.png", "--png 5:", "--scale 3", "--scale", "--scale 1.5"}) {
    EXPECT_EQ(capture(args), 2) << args;
  }
  // A frame the run never reaches is reported and not written; the exit status says stopped.
  std::remove(temp("late.png").c_str());
  EXPECT_EQ(capture("--max-frames 10 --png 50:" + temp("late.png")), 3);
  std::string error;
  EXPECT_FALSE(render::read_png(temp("late.png"), error));
}

}  // namespace

// PNG files: written in the smallest exact form and read through libspng; quillmoor-capture's
// --png and --scale.
#include "render/png.h"
#include "support/png_decode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  const auto back = support::read_png(temp("roundtrip.png"), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, p);
}

TEST(Png, ReportsFilesItCannotWriteOrRead) {
  std::string error;
  EXPECT_FALSE(render::write_png("/nonexistent-dir/x.png", Picture(2, 2), error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  EXPECT_FALSE(render::write_png(temp("empty.png"), Picture(), error));
  error.clear();
  EXPECT_FALSE(support::read_png(temp("missing.png"), error));
  EXPECT_FALSE(error.empty());
  // Not a PNG at all.
  std::FILE* f = std::fopen(temp("text.png").c_str(), "w");
  std::fputs("not a png\n", f);
  std::fclose(f);
  error.clear();
  EXPECT_FALSE(support::read_png(temp("text.png"), error));
  EXPECT_FALSE(error.empty());
}

// A picture of `colours` different colours, in runs, with some rows repeated.
Picture with_colours(int w, int h, std::uint32_t colours) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // An odd factor is a one-to-one map of 24-bit numbers.
      const std::uint32_t n = std::uint32_t(x / 3 + y * 7) % colours;
      p.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
          y % 5 == 4 ? p.at(x, y - 1) : (n * 2654435761u) & 0xFFFFFF;
    }
  }
  return p;
}

Picture decoded(const std::vector<std::uint8_t>& png) {
  const std::string path = temp("decoded.png");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  std::string error;
  const auto p = support::read_png(path, error);
  EXPECT_TRUE(p) << error;
  return p ? *p : Picture();
}

TEST(Png, IsAsSmallAsItStaysExact) {
  struct Case {
    int w, h;
    std::uint32_t colours;
    int bit_depth, colour_type;  // as IHDR says: 3 palette, 2 RGB
  };
  // 1440x1080 RGB is several segments deflated on worker threads; the others, one.
  for (const Case c : {Case{7, 3, 2, 4, 3}, Case{719, 16, 16, 4, 3}, Case{720, 400, 17, 8, 3},
                       Case{300, 40, 256, 8, 3}, Case{300, 40, 257, 8, 2},
                       Case{1440, 1080, 1000, 8, 2}, Case{1440, 1080, 200, 8, 3}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", " +
                 std::to_string(c.colours) + " colours");
    const Picture p = with_colours(c.w, c.h, c.colours);
    std::string error;
    const auto png = render::encode_png(p, error);
    ASSERT_TRUE(png) << error;
    ASSERT_GT(png->size(), 26u);
    EXPECT_EQ(int((*png)[24]), c.bit_depth);
    EXPECT_EQ(int((*png)[25]), c.colour_type);
    EXPECT_TRUE(decoded(*png) == p);
  }
}

TEST(Png, AFailedWriteStopsTheEncoding) {
  const Picture p = with_colours(1440, 1080, 1000);
  std::string error;
  const std::size_t whole = render::encode_png(p, error)->size();
  // Nothing taken, the header only, half of the picture's data.
  for (const std::size_t accepted : {std::size_t(0), std::size_t(40), whole / 2}) {
    std::size_t taken = 0;
    const render::PngSink full = [&](const std::uint8_t*, std::size_t size) {
      if (taken + size > accepted) return false;
      taken += size;
      return true;
    };
    render::PictureRows rows(p);
    EXPECT_FALSE(render::encode_png(rows, full, error)) << accepted;
    EXPECT_EQ(error, "cannot write");
  }
  EXPECT_FALSE(render::write_png("/dev/full", p, error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

// A source that names its colours and then draws another.
class WrongColours : public render::RowSource {
 public:
  int width() const override { return 4; }
  int height() const override { return 2; }
  const std::uint32_t* row(int y) override { return y == 0 ? first_ : second_; }
  std::vector<std::uint32_t> colours() const override { return {0x000000, 0xFFFFFF}; }

 private:
  const std::uint32_t first_[4] = {0, 0xFFFFFF, 0, 0};
  const std::uint32_t second_[4] = {0, 0x123456, 0, 0};
};

TEST(Png, ASourceOutsideItsColoursIsAnError) {
  WrongColours rows;
  std::string error;
  EXPECT_FALSE(render::encode_png(
      rows, [](const std::uint8_t*, std::size_t) { return true; }, error));
  EXPECT_NE(error.find("outside the colours"), std::string::npos) << error;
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
    const auto p = support::read_png(temp(name), error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->width, 720);
    EXPECT_EQ(p->height, 400);
  }
  ASSERT_EQ(capture("--keys 'wait 5, tap esc' --scale 2 --png 2:" + temp("big.png")), 0);
  const auto big = support::read_png(temp("big.png"), error);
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
  EXPECT_FALSE(support::read_png(temp("late.png"), error));
}

}  // namespace

#include "golden.h"

#include <filesystem>

#include "render/png.h"
#include "support/png_decode.h"

namespace golden {

std::string folder() {
  return QUILLMOOR_GOLDEN_DIR;
}

::testing::AssertionResult matches(const render::Picture& picture, const std::string& name) {
  const std::string path = folder() + "/" + name + ".png";
  const std::string actual_path = folder() + "/" + name + "-actual.png";
  std::string error;
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(folder());
    if (!render::write_png(path, picture, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionFailure()
           << "no golden picture " << path << ": wrote a candidate; look at it and commit it";
  }
  const auto golden = support::read_png(path, error);
  if (!golden) return ::testing::AssertionFailure() << error;
  if (golden->width == picture.width && golden->height == picture.height &&
      golden->pixels == picture.pixels) {
    std::filesystem::remove(actual_path);
    return ::testing::AssertionSuccess();
  }
  render::write_png(actual_path, picture, error);
  auto failure = ::testing::AssertionFailure()
                 << name << " differs from " << path << " (see " << actual_path << "): ";
  if (golden->width != picture.width || golden->height != picture.height) {
    return failure << "size " << picture.width << "x" << picture.height << ", golden "
                   << golden->width << "x" << golden->height;
  }
  std::size_t differing = 0, first = 0;
  for (std::size_t i = picture.pixels.size(); i-- > 0;) {
    if (picture.pixels[i] != golden->pixels[i]) {
      ++differing;
      first = i;
    }
  }
  const int w = picture.width;
  return failure << differing << " pixels, the first at (" << int(first) % w << ", "
                 << int(first) / w << "): " << std::hex << picture.pixels[first] << ", golden "
                 << golden->pixels[first];
}

}  // namespace golden

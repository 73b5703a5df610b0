// Reading PNG files back in tests (libspng, Debian's libspng-dev): the pictures ansilove and the
// tools write, as 8-bit RGBA. A test that includes this links PkgConfig::SPNG.
#pragma once

#include <spng.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace support {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

namespace detail {
struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
}  // namespace detail

// Decodes a PNG to 8-bit RGBA; an error leaves the picture empty and says why.
inline Picture decode_png(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  std::unique_ptr<spng_ctx, detail::SpngFree> ctx(spng_ctx_new(0));
  Picture pic;
  spng_ihdr ihdr{};
  std::size_t size = 0;
  int rc = spng_set_png_buffer(ctx.get(), file.data(), file.size());
  if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (rc == 0) {
    pic.rgba.resize(size);
    rc = spng_decode_image(ctx.get(), pic.rgba.data(), size, SPNG_FMT_RGBA8, 0);
  }
  if (rc != 0) {
    error = path.string() + ": " + spng_strerror(rc);
    return {};
  }
  pic.width = static_cast<int>(ihdr.width);
  pic.height = static_cast<int>(ihdr.height);
  return pic;
}

}  // namespace support

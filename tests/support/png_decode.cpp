#include "support/png_decode.h"

#include <spng.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace support {
namespace {

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

Picture decode_png(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot read";
    return {};
  }
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
  Picture pic;
  spng_ihdr ihdr{};
  std::size_t size = 0;
  int rc = ctx ? spng_set_png_buffer(ctx.get(), file.data(), file.size()) : SPNG_EMEM;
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

std::optional<render::Picture> read_png(const std::filesystem::path& path, std::string& error) {
  const Picture decoded = decode_png(path, error);
  if (decoded.rgba.empty()) return std::nullopt;
  render::Picture out(decoded.width, decoded.height);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const std::uint8_t* p = &decoded.rgba[i * 4];
    out.pixels[i] = render::rgb(p[0], p[1], p[2]);
  }
  return out;
}

}  // namespace support

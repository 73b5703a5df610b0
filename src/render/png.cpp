#include "render/png.h"

#include <spng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace render {
namespace {

struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

bool failed(int rc, const char* what, const std::string& path, std::string& error) {
  if (rc == 0) return false;
  error = std::string(what) + " " + path + ": " + spng_strerror(rc);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "cannot write an empty picture to " + path;
    return false;
  }
  std::vector<std::uint8_t> rgb(picture.pixels.size() * 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i];
    rgb[i * 3] = std::uint8_t(p >> 16);
    rgb[i * 3 + 1] = std::uint8_t(p >> 8);
    rgb[i * 3 + 2] = std::uint8_t(p);
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    error = "out of memory writing " + path;
    return false;
  }
  spng_ihdr ihdr{};
  ihdr.width = std::uint32_t(picture.width);
  ihdr.height = std::uint32_t(picture.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  errno = 0;
  if (failed(spng_set_png_file(ctx.get(), file.get()), "cannot write", path, error) ||
      failed(spng_set_ihdr(ctx.get(), &ihdr), "cannot write", path, error) ||
      failed(
          spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
          "cannot encode", path, error)) {
    // libspng names only its own state when the file refused data; the stream knows why.
    if (std::ferror(file.get()) && errno != 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
    }
    return false;
  }
  ctx.reset();
  if (std::fclose(file.release()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<Picture> read_png(const std::string& path, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) {
    error = "out of memory reading " + path;
    return std::nullopt;
  }
  spng_ihdr ihdr{};
  std::size_t size = 0;
  if (failed(spng_set_png_file(ctx.get(), file.get()), "cannot read", path, error) ||
      failed(spng_get_ihdr(ctx.get(), &ihdr), "cannot decode", path, error) ||
      failed(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size), "cannot decode", path,
             error)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  if (failed(spng_decode_image(ctx.get(), bytes.data(), bytes.size(), SPNG_FMT_RGB8, 0),
             "cannot decode", path, error)) {
    return std::nullopt;
  }
  Picture picture(int(ihdr.width), int(ihdr.height));
  if (bytes.size() < picture.pixels.size() * 3) {
    error = "short image data in " + path;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = rgb(bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
  }
  return picture;
}

}  // namespace render

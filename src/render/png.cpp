#include "render/png.h"

#include <spng.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// The picture's colours in the order they first appear, or nullopt past `limit` of them.
std::optional<std::vector<std::uint32_t>> palette_of(const Picture& picture, std::size_t limit) {
  std::vector<std::uint32_t> colours;
  std::uint32_t last = ~0u;  // no colour: pixels hold 24 bits
  for (const std::uint32_t p : picture.pixels) {
    if (p == last) continue;
    last = p;
    if (std::find(colours.begin(), colours.end(), p) != colours.end()) continue;
    if (colours.size() == limit) return std::nullopt;
    colours.push_back(p);
  }
  return colours;
}

struct BufferFree {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const Picture& picture, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "cannot encode an empty picture";
    return std::nullopt;
  }
  const std::size_t width = std::size_t(picture.width);
  spng_ihdr ihdr{};
  ihdr.width = std::uint32_t(picture.width);
  ihdr.height = std::uint32_t(picture.height);
  std::vector<std::uint8_t> data;
  spng_plte plte{};
  if (const auto colours = palette_of(picture, 256)) {
    ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    ihdr.bit_depth = colours->size() <= 16 ? 4 : 8;
    plte.n_entries = std::uint32_t(colours->size());
    for (std::size_t i = 0; i < colours->size(); ++i) {
      const std::uint32_t c = (*colours)[i];
      plte.entries[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
    }
    const std::size_t pixels_per_byte = ihdr.bit_depth == 4 ? 2 : 1;
    const std::size_t stride = (width + pixels_per_byte - 1) / pixels_per_byte;
    data.assign(stride * std::size_t(picture.height), 0);
    std::uint32_t last = ~0u;
    std::uint8_t index = 0;
    for (std::size_t y = 0; y < std::size_t(picture.height); ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t p = picture.pixels[y * width + x];
        if (p != last) {
          last = p;
          index = std::uint8_t(std::find(colours->begin(), colours->end(), p) - colours->begin());
        }
        if (pixels_per_byte == 2) {
          data[y * stride + x / 2] |= std::uint8_t(x % 2 ? index : index << 4);
        } else {
          data[y * stride + x] = index;
        }
      }
    }
  } else {
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    ihdr.bit_depth = 8;
    data.resize(picture.pixels.size() * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      const std::uint32_t p = picture.pixels[i];
      data[i * 3] = std::uint8_t(p >> 16);
      data[i * 3 + 1] = std::uint8_t(p >> 8);
      data[i * 3 + 2] = std::uint8_t(p);
    }
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    error = "out of memory encoding a PNG";
    return std::nullopt;
  }
  auto check = [&](int rc) {
    if (rc != 0) error = std::string("cannot encode a PNG: ") + spng_strerror(rc);
    return rc == 0;
  };
  if (!check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1)) ||
      !check(spng_set_ihdr(ctx.get(), &ihdr)) ||
      (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && !check(spng_set_plte(ctx.get(), &plte))) ||
      !check(spng_encode_image(ctx.get(), data.data(), data.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE))) {
    return std::nullopt;
  }
  std::size_t size = 0;
  int rc = 0;
  const std::unique_ptr<void, BufferFree> buffer(spng_get_png_buffer(ctx.get(), &size, &rc));
  if (!buffer) {
    check(rc ? rc : SPNG_EINTERNAL);
    return std::nullopt;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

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

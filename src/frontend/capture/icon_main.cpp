// quillmoor-icon: the application icon, drawn at build time from the menu as the program shows
// it: the quill over the moor, cut from the VGA picture in the shape a 4:3 screen gave it and
// scaled to a square of the size asked for.
//
//   quillmoor-icon SIZE OUT.png   (--help, --version)
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/options.h"
#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

// The menu is fully drawn by then; Esc afterwards lets the program end.
constexpr std::uint64_t MENU_FRAME = 40;

// The quill and the hills under it, in VGA dots. Dots are 1.35 times as tall as wide on the
// screen, so 265 x 196 dots showed as a square.
constexpr render::Rect QUILL{130, 172, 265, 196};

render::Picture crop(const render::Picture& src, render::Rect r) {
  render::Picture out(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      out.pixels[std::size_t(y) * std::size_t(r.w) + std::size_t(x)] = src.at(r.x + x, r.y + y);
    }
  }
  return out;
}

// Shrinks by averaging each destination pixel's area of the source, partial pixels weighted, so
// the small sizes keep the colours of the art instead of a sample of its dots.
render::Picture shrink(const render::Picture& src, int w, int h) {
  render::Picture out(w, h);
  const double sx = double(src.width) / w, sy = double(src.height) / h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double sum[3] = {0, 0, 0}, area = 0;
      for (int v = int(y * sy); v < std::min(src.height, int(std::ceil((y + 1) * sy))); ++v) {
        const double wy = std::min(v + 1.0, (y + 1) * sy) - std::max(double(v), y * sy);
        for (int u = int(x * sx); u < std::min(src.width, int(std::ceil((x + 1) * sx))); ++u) {
          const double wx = std::min(u + 1.0, (x + 1) * sx) - std::max(double(u), x * sx);
          const std::uint32_t p = src.at(u, v);
          for (int c = 0; c < 3; ++c) sum[c] += wx * wy * double(p >> (16 - 8 * c) & 0xFF);
          area += wx * wy;
        }
      }
      auto channel = [&](int c) { return std::uint8_t(std::lround(sum[c] / area)); };
      out.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
          render::rgb(channel(0), channel(1), channel(2));
    }
  }
  return out;
}

constexpr char HELP[] =
    "usage: quillmoor-icon SIZE OUT.png\n"
    "The application icon, SIZE x SIZE pixels (16 to 1024): the menu's quill as the program\n"
    "draws it, in the shape a 4:3 screen gave it.\n";

int usage() {
  std::fputs("usage: quillmoor-icon SIZE OUT.png   (SIZE 16 to 1024)\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  frontend::OptionTable table("quillmoor-icon", HELP, frontend::OptionTable::Unknown::refuse);
  table.operands(args);
  if (const auto status = table.parse(argc, argv)) return *status;
  std::uint64_t size = 0;
  if (args.size() != 2 || !frontend::OptionTable::parse_number(args[0], size) || size < 16 ||
      size > 1024) {
    return usage();
  }

  frontend::SessionOptions options;
  std::string bad;
  if (!frontend::parse_key_script("wait 60, press esc, wait 2, release esc", options.keys, bad)) {
    return 1;
  }
  options.picture_frames.push_back(MENU_FRAME);
  std::FILE* sign_off = std::fopen("/dev/null", "w");
  if (sign_off) options.program_stdout = sign_off;
  const frontend::SessionResult result = frontend::run_session(options);
  if (sign_off) std::fclose(sign_off);

  const render::Rasterizer rasterizer(render::console_font());
  const render::Picture quill =
      crop(rasterizer.draw(frontend::picture_of(result, MENU_FRAME)), QUILL);
  const render::Picture icon = int(size) < QUILL.h
                                   ? shrink(quill, int(size), int(size))
                                   : render::sharp_scale(quill, int(size), int(size));
  std::string error;
  if (!render::write_png(args[1], icon, error)) {
    std::fprintf(stderr, "quillmoor-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

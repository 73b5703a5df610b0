#include "window/screen.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace window {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

constexpr int DEFAULT_W = 720, DEFAULT_H = 540;

// Whether the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe or softpipe, as under Xvfb
// or in a virtual machine). That spends several cores scaling every frame and delays the CPU
// thread's wake-ups; SDL's own software renderer does the same job on one.
bool is_software_gl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::string_view(info.name).rfind("opengl", 0) != 0) {
    return false;
  }
  SDL_RenderClear(renderer);  // makes the renderer's context current
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  const unsigned char* name = get_string(GL_RENDERER_NAME);
  if (!name) return false;
  const std::string_view n = reinterpret_cast<const char*>(name);
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (n.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

SdlVideo::SdlVideo() {
  // The front end handles SIGINT and SIGTERM itself: they end the program the way a user would.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  // Only the display the environment names: no probing of others, which may print to stderr.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool has_wayland = wayland && *wayland, has_x11 = x11 && *x11;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, has_wayland && has_x11 ? "wayland,x11"
                                      : has_wayland          ? "wayland"
                                                             : "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot open a display");
  // When no display answers, SDL falls back to drivers that draw nowhere.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_Quit();
    throw std::runtime_error("cannot open a display (SDL found only its " + driver + " driver)");
  }
}

SdlVideo::~SdlVideo() {
  SDL_Quit();
}

Screen::Screen(const SdlVideo&) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = std::max(1, std::min(usable.w / DEFAULT_W, usable.h / DEFAULT_H));
  }
  window_.reset(SDL_CreateWindow("quillmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 DEFAULT_W * scale, DEFAULT_H * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);

  renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                     SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  // A renderer named in SDL_RENDER_DRIVER is kept as it is.
  if (renderer_ && !std::getenv("SDL_RENDER_DRIVER") && is_software_gl(renderer_.get())) {
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) {
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), -1,
        SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) fail("cannot draw into the window");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_name_ = info.name ? info.name : "";
  }
  frame_ = make_texture(render::VGA_WIDTH, render::VGA_HEIGHT, SDL_TEXTUREACCESS_STREAMING,
                        SDL_ScaleModeNearest);
  if (!frame_) fail("cannot make the frame texture");
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

Screen::Texture Screen::make_texture(int w, int h, int access, SDL_ScaleMode mode) {
  Texture t(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888, access, w, h));
  if (t) SDL_SetTextureScaleMode(t.get(), mode);
  return t;
}

void Screen::upload(const render::Picture& frame) {
  SDL_UpdateTexture(frame_.get(), nullptr, frame.pixels.data(),
                    frame.width * int(sizeof(std::uint32_t)));
}

render::Rect Screen::picture_area() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return render::fit_4_3(w, h);
}

void Screen::present() {
  SDL_Renderer* r = renderer_.get();
  const render::Rect area = picture_area();
  const SDL_Rect dst{area.x, area.y, area.w, area.h};
  const render::WholeFactors k =
      render::whole_factors(render::VGA_WIDTH, render::VGA_HEIGHT, area.w, area.h);
  const int big_w = render::VGA_WIDTH * k.x, big_h = render::VGA_HEIGHT * k.y;

  SDL_Texture* source = frame_.get();
  if (area.w == big_w && area.h == big_h) {
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
  } else if (k.x == 1 && k.y == 1) {
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeLinear);
  } else {
    // Whole factors first, nearest neighbour, into a texture that the last step then scales
    // linearly by less than 2 on each axis.
    if (!enlarged_ || enlarged_factors_.x != k.x || enlarged_factors_.y != k.y) {
      enlarged_ = make_texture(big_w, big_h, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
      enlarged_factors_ = k;
    }
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    if (enlarged_ && SDL_SetRenderTarget(r, enlarged_.get()) == 0) {
      SDL_RenderCopy(r, frame_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(r, nullptr);
      source = enlarged_.get();
    }
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, source, nullptr, &dst);
  SDL_RenderPresent(r);
}

void Screen::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace window

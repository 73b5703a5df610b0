#include "window/picture_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "render/damage.h"
#include "window/x_canvas.h"

namespace window {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

constexpr int DEFAULT_W = 720, DEFAULT_H = 540;

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The X connection under an SDL window, when it is on X.
Display* x_display_of(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// Whether OpenGL on this X display would be drawn by a GPU. Mesa renders on the GPU only through
// a render node it may open and an X server that grants direct rendering (DRI3 or DRI2); without
// them its OpenGL is llvmpipe on the CPU, which spends more scaling a frame than the CPU path
// below spends on the few cells that change.
bool x11_has_gpu(SDL_Window* w) {
  bool node = false;
  for (int minor = 128; minor < 136 && !node; ++minor) {
    char path[32];
    std::snprintf(path, sizeof path, "/dev/dri/renderD%d", minor);
    node = access(path, R_OK | W_OK) == 0;
  }
  if (!node) return false;
  Display* d = x_display_of(w);
  if (!d) return false;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(d, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(d, "DRI2", &opcode, &event, &error);
}

// Whether an X window manager runs (one that follows the window manager hints publishes
// _NET_SUPPORTING_WM_CHECK on the root window). Without one, nobody acts on a request for full
// screen, and the window keeps its size.
bool x11_window_manager_runs(SDL_Window* w) {
  Display* d = x_display_of(w);
  if (!d) return true;  // not X: full screen is the compositor's business
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &after, &data);
  if (data) XFree(data);
  return status == Success && type == XA_WINDOW && items == 1;
}

// The X window of the picture, and whether the server has refused a request on it because it no
// longer exists. Xlib's own handler would print the error and exit the process.
std::atomic<unsigned long> watched_window{0};
std::atomic<bool> watched_window_gone{false};
XErrorHandler next_x_error_handler = nullptr;

extern "C" int on_x_error(Display* d, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) &&
      e->resourceid == watched_window.load() && e->resourceid != 0) {
    watched_window_gone.store(true);
    return 0;
  }
  return next_x_error_handler ? next_x_error_handler(d, e) : 0;
}

void watch_x_window(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched_window.store(info.info.x11.window);
  static const bool installed = [] {
    next_x_error_handler = XSetErrorHandler(on_x_error);
    return true;
  }();
  (void)installed;
  // The window's destruction arrives as an X event that SDL passes on only as a system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

}  // namespace

// ---- the two ways to the display ----

class PictureWindow::Path {
 public:
  virtual ~Path() = default;
  // Draws the changed areas of `frame` (all of the window when `all`) and sends them on, to a
  // window of w x h pixels.
  virtual void show(const render::Picture& frame, std::span<const render::Rect> changed, bool all,
                    int w, int h) = 0;
  virtual bool vsync() const = 0;
  // Whether show may be called from any thread (one at a time).
  virtual bool any_thread() const { return false; }
};

namespace {

// The CPU scales into a window-sized canvas, and only the rectangles that changed go to the
// display: on X through a connection of their own (XCanvas), elsewhere through the window's SDL
// surface.
class SurfacePath : public PictureWindow::Path {
 public:
  explicit SurfacePath(SDL_Window* w) : window_(w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) {
      x_ = XCanvas::open(DisplayString(info.info.x11.display), std::uint32_t(info.info.x11.window));
    }
    if (!x_ && !SDL_GetWindowSurface(window_)) fail("cannot draw into the window");
  }

  std::string name() const {
    if (!x_) return "window surface";
    return x_->shared() ? "X, shared memory" : "X";
  }
  bool vsync() const override { return false; }
  // The X canvas is the path's own, on a connection of its own; SDL's surface is not.
  bool any_thread() const override { return x_ != nullptr; }

  void show(const render::Picture& frame, std::span<const render::Rect> changed, bool all, int w,
            int h) override {
    Canvas c = canvas(w, h);
    if (!c.pixels) return;
    const render::Rect area = render::fit_4_3(c.w, c.h);
    if (!scaler_ || scaler_->width() != area.w || scaler_->height() != area.h || area_ != area ||
        source_w_ != frame.width) {
      scaler_.emplace(frame.width, frame.height, area.w, area.h);
      area_ = area;
      source_w_ = frame.width;  // 720, or 640 in 8-dot text: the same 4:3 area either way
      all = true;
    }
    std::uint32_t* origin = c.pixels + std::size_t(area.y) * c.pitch + std::size_t(area.x);
    rects_.clear();
    const bool cleared = all || shown_.width != frame.width || shown_.height != frame.height;
    if (cleared) {
      for (int y = 0; y < c.h; ++y) std::fill_n(c.pixels + std::size_t(y) * c.pitch, c.w, 0u);
      scaler_->scale(frame, {0, 0, area.w, area.h}, origin, c.pitch);
      rects_.push_back({0, 0, c.w, c.h});
      shown_ = frame;
    } else {
      // A change of the whole picture (the preset row scan while scrolling) leaves rows as they
      // were: blank rows, and the art's rows that repeat; only the rows that differ go again.
      std::vector<render::Rect> rows;
      if (changed.size() == 1 && changed[0] == render::Rect{0, 0, frame.width, frame.height}) {
        rows = render::changed_rows(shown_, frame);
        changed = rows;
      }
      for (const render::Rect& r : changed) {
        const render::Rect d = scaler_->reach(r);
        if (d.w <= 0 || d.h <= 0) continue;
        scaler_->scale(frame, d, origin, c.pitch);
        const render::Rect sent{area.x + d.x, area.y + d.y, d.w, d.h};
        // Rows apart by one blend their seams into the same destination rows: one rectangle.
        render::Rect* last = rects_.empty() ? nullptr : &rects_.back();
        if (last && last->x == sent.x && last->w == sent.w && sent.y <= last->y + last->h) {
          last->h = std::max(last->y + last->h, sent.y + sent.h) - last->y;
        } else {
          rects_.push_back(sent);
        }
        copy_area(frame, r);
      }
    }
    send(cleared);
  }

 private:
  // Where the scaler draws: 0x00RRGGBB words, `pitch` to a row.
  struct Canvas {
    std::uint32_t* pixels = nullptr;
    std::size_t pitch = 0;
    int w = 0, h = 0;
  };

  Canvas canvas(int w, int h) {
    if (x_) {
      if (w <= 0 || h <= 0) return {};
      return {x_->pixels(w, h), std::size_t(w), w, h};
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);  // made anew after a resize
    if (!s) return {};
    surface_ = s;
    const SDL_PixelFormat* f = s->format;
    // X's usual 24-bit visual is the rasterizer's own word layout; any other is converted.
    native_ =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    if (native_)
      return {static_cast<std::uint32_t*>(s->pixels), std::size_t(s->pitch / 4), s->w, s->h};
    staging_.resize(std::size_t(s->w) * std::size_t(s->h));
    return {staging_.data(), std::size_t(s->w), s->w, s->h};
  }

  void send(bool whole) {
    if (x_) {
      x_->put(rects_);
      return;
    }
    SDL_Surface* s = surface_;
    const SDL_PixelFormat* f = s->format;
    if (!native_) {
      for (const render::Rect& r : rects_) {
        const std::size_t at = std::size_t(r.y) * std::size_t(s->w) + std::size_t(r.x);
        SDL_ConvertPixels(
            r.w, r.h, SDL_PIXELFORMAT_XRGB8888, staging_.data() + at, s->w * 4, f->format,
            static_cast<std::uint8_t*>(s->pixels) + r.y * s->pitch + r.x * f->BytesPerPixel,
            s->pitch);
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
      sdl_rects_.clear();
      for (const render::Rect& r : rects_) sdl_rects_.push_back({r.x, r.y, r.w, r.h});
      SDL_UpdateWindowSurfaceRects(window_, sdl_rects_.data(), int(sdl_rects_.size()));
    }
  }

  // An area of the frame into the copy of what the window shows.
  void copy_area(const render::Picture& frame, const render::Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t at = std::size_t(y) * std::size_t(frame.width) + std::size_t(r.x);
      std::copy_n(frame.pixels.begin() + std::ptrdiff_t(at), r.w,
                  shown_.pixels.begin() + std::ptrdiff_t(at));
    }
  }

  SDL_Window* window_;
  std::unique_ptr<XCanvas> x_;
  SDL_Surface* surface_ = nullptr;  // without x_: the surface of the frame being shown
  bool native_ = true;
  std::optional<render::SharpScaler> scaler_;
  render::Rect area_{};
  int source_w_ = 0;
  std::vector<std::uint32_t> staging_;
  std::vector<render::Rect> rects_;  // in window pixels
  std::vector<SDL_Rect> sdl_rects_;
  render::Picture shown_;  // the frame as the window shows it
};

// A GPU renderer: the changed rectangles of the frame go into its texture, which the GPU scales
// into the window.
class RendererPath : public PictureWindow::Path {
 public:
  // Returns no renderer when SDL cannot make one.
  static std::unique_ptr<RendererPath> make(SDL_Window* w) {
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return nullptr;
    return std::unique_ptr<RendererPath>(new RendererPath(r));
  }

  std::string name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.name ? info.name : "";
  }
  bool vsync() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }

  void show(const render::Picture& frame, std::span<const render::Rect> changed, bool all, int,
            int) override {
    if (frame.width != frame_w_) {  // 8-dot text is 640 wide, 9-dot 720
      frame_ = make_texture(frame.width, frame.height, SDL_TEXTUREACCESS_STREAMING,
                            SDL_ScaleModeNearest);
      if (!frame_) fail("cannot make the frame texture");
      frame_w_ = frame.width;
      enlarged_.reset();
      all = true;
    }
    const int pitch = frame.width * int(sizeof(std::uint32_t));
    if (all) {
      SDL_UpdateTexture(frame_.get(), nullptr, frame.pixels.data(), pitch);
    } else {
      for (const render::Rect& c : changed) {
        const SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_UpdateTexture(
            frame_.get(), &r,
            frame.pixels.data() + std::size_t(c.y) * std::size_t(frame.width) + std::size_t(c.x),
            pitch);
      }
    }
    present();
  }

 private:
  struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureFree>;

  explicit RendererPath(SDL_Renderer* r) : renderer_(r) {
    frame_ = make_texture(render::VGA_WIDTH, render::VGA_HEIGHT, SDL_TEXTUREACCESS_STREAMING,
                          SDL_ScaleModeNearest);
    if (!frame_) fail("cannot make the frame texture");
  }

  Texture make_texture(int w, int h, int access, SDL_ScaleMode mode) {
    Texture t(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888, access, w, h));
    if (t) SDL_SetTextureScaleMode(t.get(), mode);
    return t;
  }

  void present() {
    SDL_Renderer* r = renderer_.get();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    const render::Rect area = render::fit_4_3(out_w, out_h);
    const SDL_Rect dst{area.x, area.y, area.w, area.h};
    const render::WholeFactors k =
        render::whole_factors(frame_w_, render::VGA_HEIGHT, area.w, area.h);
    const int big_w = frame_w_ * k.x, big_h = render::VGA_HEIGHT * k.y;

    SDL_Texture* source = frame_.get();
    if (area.w == big_w && area.h == big_h) {
      SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    } else if (k.x == 1 && k.y == 1) {
      SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeLinear);
    } else {
      // Whole factors first, nearest neighbour, into a texture that the last step then scales
      // linearly by less than 2 on each axis.
      if (!enlarged_ || enlarged_factors_.x != k.x || enlarged_factors_.y != k.y ||
          enlarged_w_ != big_w) {
        enlarged_ = make_texture(big_w, big_h, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
        enlarged_factors_ = k;
        enlarged_w_ = big_w;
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

  std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
  Texture frame_;  // 720x400 (640x400 in 8-dot text), as the rasterizer draws it
  int frame_w_ = render::VGA_WIDTH;
  Texture enlarged_;  // the frame enlarged by whole factors, nearest neighbour
  render::WholeFactors enlarged_factors_{0, 0};
  int enlarged_w_ = 0;
};

}  // namespace

// ---- SDL ----

SdlVideo::SdlVideo() {
  // The front end handles the ending signals itself: they end the program the way a user would.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  // Only the display the environment names: no probing of others, which may print to stderr.
  const bool has_wayland = named("WAYLAND_DISPLAY"), has_x11 = named("DISPLAY");
  if (!named("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, has_wayland && has_x11 ? "wayland,x11"
                                      : has_wayland          ? "wayland"
                                                             : "x11");
  }
  // SDL connects to the session bus at start; without one named, libdbus would fork a helper to
  // find or launch one, a daemon no viewer should leave behind. The window needs no bus.
  if (!named("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  // Keys reach the PC by position and the window takes no text, so X's input method needs no
  // compose table: parsing the locale's takes longer than the rest of opening the display.
  const bool own_compose = !named("XCOMPOSEFILE");
  if (own_compose) setenv("XCOMPOSEFILE", "/dev/null", 1);
  const int init = SDL_Init(SDL_INIT_VIDEO);
  if (own_compose) unsetenv("XCOMPOSEFILE");
  if (init != 0) {
    std::string which;
    if (has_wayland) which = std::string(" ") + std::getenv("WAYLAND_DISPLAY");
    if (has_x11) which += std::string(which.empty() ? " " : " or ") + std::getenv("DISPLAY");
    fail("cannot open the display" + which);
  }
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

// ---- the window ----

PictureWindow::PictureWindow(const SdlVideo&) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = std::max(1, std::min(usable.w / DEFAULT_W, usable.h / DEFAULT_H));
  }
  // Hidden until the way of drawing is settled: a GPU renderer may make the window anew.
  window_.reset(SDL_CreateWindow(
      "quillmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_W * scale,
      DEFAULT_H * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);

  // A renderer named in SDL_RENDER_DRIVER is taken as asked. On X, the GPU where there is one,
  // else the window surface; other displays get SDL's choice of renderer.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool renderer = named("SDL_RENDER_DRIVER") || driver != "x11" || x11_has_gpu(window_.get());
  if (renderer) {
    if (auto r = RendererPath::make(window_.get())) {
      path_name_ = r->name();
      path_ = std::move(r);
    }
  }
  if (!path_) {
    // The X window's own shared-memory image, not a texture behind SDL's back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto surface = std::make_unique<SurfacePath>(window_.get());
    path_name_ = surface->name();
    path_ = std::move(surface);
  }
  SDL_ShowWindow(window_.get());
  SDL_GetWindowSizeInPixels(window_.get(), &pixels_w_, &pixels_h_);
  watch_x_window(window_.get());
  x_display_ = x_display_of(window_.get());
}

bool PictureWindow::gone(const SDL_Event& e) const {
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched_window.load()) {
    watched_window_gone.store(true);
  }
  return gone();
}

int PictureWindow::event_fd() const {
  return x_display_ ? ConnectionNumber(x_display_) : -1;
}

bool PictureWindow::events_waiting() const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  return x_display_ && XEventsQueued(x_display_, QueuedAlready) > 0;
}

bool PictureWindow::gone() const {
  return watched_window_gone.load();
}

PictureWindow::~PictureWindow() {
  Display* d = x_display_;
  path_.reset();
  window_.reset();
  // A window another client destroyed cannot be destroyed again: the server's refusal is taken
  // here, while the handler that expects it is in place.
  if (d) XSync(d, False);
}

bool PictureWindow::synchronised_to_refresh() const {
  return path_->vsync();
}

void PictureWindow::show(const render::Picture& frame, std::span<const render::Rect> changed) {
  path_->show(frame, changed, stale_, pixels_w_, pixels_h_);
  stale_ = false;
}

void PictureWindow::show_all(const render::Picture& frame) {
  path_->show(frame, {}, true, pixels_w_, pixels_h_);
  stale_ = false;
}

void PictureWindow::invalidate() {
  SDL_GetWindowSizeInPixels(window_.get(), &pixels_w_, &pixels_h_);
  stale_ = true;
}

bool PictureWindow::drawn_from_any_thread() const {
  return path_->any_thread();
}

void PictureWindow::hide() {
  if (gone()) return;  // another client destroyed it: there is nothing left to take away
  SDL_HideWindow(window_.get());
}

void PictureWindow::toggle_fullscreen() {
  SDL_Window* w = window_.get();
  if (bare_fullscreen_) {
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    bare_fullscreen_ = false;
  } else if (!x11_window_manager_runs(w)) {
    // Nobody would act on the request: cover the display with the window itself.
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &bounds) != 0) return;
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    bare_fullscreen_ = true;
  } else {
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  invalidate();
}

}  // namespace window

// The window and what it shows: an SDL window with a renderer, the 720x400 frame as a texture,
// drawn in its 4:3 shape, letterboxed in black and sharply scaled.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "render/picture.h"
#include "render/scale.h"

namespace window {

// SDL's video subsystem, held for the lifetime of the object.
class SdlVideo {
 public:
  // Throws std::runtime_error when SDL cannot open a display.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class Screen {
 public:
  // Opens the window at 720x540, or the largest multiple of it that fits the display. Throws
  // std::runtime_error when no window or renderer can be made.
  explicit Screen(const SdlVideo& video);

  // Takes the next frame's pixels (720x400).
  void upload(const render::Picture& frame);
  // Draws the last frame uploaded and presents it; waits for the display's refresh where the
  // renderer synchronises with it.
  void present();
  bool synchronised_to_refresh() const { return vsync_; }
  const std::string& renderer_name() const { return renderer_name_; }

  void toggle_fullscreen();
  Uint32 window_id() const { return SDL_GetWindowID(window_.get()); }
  // Where the picture lies in the window's drawable area (pixels, HiDPI aware).
  render::Rect picture_area() const;

 private:
  struct WindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureFree>;

  Texture make_texture(int w, int h, int access, SDL_ScaleMode mode);

  std::unique_ptr<SDL_Window, WindowFree> window_;
  std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
  Texture frame_;     // 720x400, as the rasterizer draws it
  Texture enlarged_;  // the frame enlarged by whole factors, nearest neighbour
  render::WholeFactors enlarged_factors_{0, 0};
  bool vsync_ = false;
  std::string renderer_name_;
};

}  // namespace window

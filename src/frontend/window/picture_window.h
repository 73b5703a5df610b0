// The window and what it shows: the 720x400 frame (640x400 in 8-dot text) in its 4:3 shape,
// letterboxed in black and sharply scaled, sent to the display only where it changed. Drawn by
// the CPU (on X into a canvas of its own, elsewhere into the window's surface), or by the GPU
// where the machine has one.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "render/picture.h"
#include "render/scale.h"

struct _XDisplay;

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

class PictureWindow {
 public:
  // Opens the window at 720x540, or the largest multiple of it that fits the display. Throws
  // std::runtime_error when no window can be made or drawn into.
  explicit PictureWindow(const SdlVideo& video);
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Shows `frame` (720x400 or 640x400), of which only `changed` (frame pixels) differs from the
  // frame shown last; after a resize, an expose or a change of width the whole window is drawn.
  void show(const render::Picture& frame, std::span<const render::Rect> changed);
  // Draws the whole window again from `frame` (after an expose, a resize).
  void show_all(const render::Picture& frame);
  // The window's size changed, or parts of it must be drawn again: the next show draws all.
  // The window's thread only.
  void invalidate();
  // Whether show and show_all may be called from another thread than the window's (one call
  // at a time, and never at once with invalidate or toggle_fullscreen).
  bool drawn_from_any_thread() const;

  // How the window draws: "window surface" or the name of SDL's renderer.
  const std::string& drawing_path() const { return path_name_; }
  bool synchronised_to_refresh() const;

  // The descriptor that becomes readable when the display has events for the window, or -1
  // where the display does not show one.
  int event_fd() const;
  // Whether events have been read from the display (or made by SDL) and wait to be taken.
  bool events_waiting() const;

  // Whether another X client destroyed the window (seen in `e`, or in a refused request since).
  bool gone(const SDL_Event& e) const;
  bool gone() const;

  void toggle_fullscreen();
  // Takes the window off the screen at once, while the program may still take a while to end.
  void hide();

  // The way pixels get to the display; one of two, chosen once.
  class Path;

 private:
  struct WindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };

  std::unique_ptr<SDL_Window, WindowFree> window_;
  _XDisplay* x_display_ = nullptr;  // the X connection, when the window is on X
  std::unique_ptr<Path> path_;
  std::string path_name_;
  bool stale_ = true;
  int pixels_w_ = 0, pixels_h_ = 0;  // the window's size as last seen on its thread
  // Full screen done by moving the window over the whole display, where no window manager
  // would do it: the window's place and size before.
  bool bare_fullscreen_ = false;
  SDL_Rect windowed_{};
};

}  // namespace window

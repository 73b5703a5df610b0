// The window's pixels as the CPU draws them, put to its X window over a connection of the
// canvas's own. The server sends nothing on that connection but the answers to the few requests
// of setting up, so putting a frame is one write: no round trip, nothing to read, and no event of
// the window's read here (SDL reads those on its connection, waking only when one comes).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/scale.h"

struct xcb_connection_t;

namespace window {

class XCanvas {
 public:
  // A canvas for X window `window` of the display `display_name`; nullptr where it cannot be
  // drawn this way (no connection, or a visual other than 24-bit 0x00RRGGBB).
  static std::unique_ptr<XCanvas> open(const char* display_name, std::uint32_t window);
  ~XCanvas();
  XCanvas(const XCanvas&) = delete;
  XCanvas& operator=(const XCanvas&) = delete;

  // The pixels of a window of w x h, row after row (w to a row), 0x00RRGGBB; what was drawn
  // stays unless the size changed.
  std::uint32_t* pixels(int w, int h);
  // Sends the rectangles of the pixels to the window, each to the same place, and returns at
  // once: through memory shared with the server where it is on this machine, else copied into
  // the requests.
  void put(std::span<const render::Rect> rects);
  // Whether puts go through shared memory.
  bool shared() const { return shm_present_; }

 private:
  struct Shared {
    int id = -1;
    void* addr = nullptr;
    std::uint32_t segment = 0;
    std::size_t bytes = 0;
  };
  XCanvas(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, bool shm_present);
  bool make_shared(std::size_t bytes);
  void drop_shared();
  void put_copied(const render::Rect& r);

  xcb_connection_t* c_;
  std::uint32_t window_, gc_;
  bool shm_present_;  // the server has the shared-memory extension, and it works from here
  int w_ = 0, h_ = 0;
  Shared shm_;
  std::vector<std::uint32_t> own_;   // the pixels where no memory is shared
  std::vector<std::uint32_t> band_;  // a rectangle's rows one after another, for a copied put
  std::size_t max_request_bytes_ = 0;
};

}  // namespace window

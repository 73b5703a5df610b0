#include "window/x_canvas.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace window {
namespace {

// The most pixel bytes in one copied request, well inside what every server takes.
constexpr std::size_t MAX_COPIED_REQUEST = 240 * 1024;

template <typename T>
struct Reply {
  T* reply;
  ~Reply() { std::free(reply); }
};

// Whether `visual` of the window's screen is 24 bits deep in the layout 0x00RRGGBB.
bool rgb24(const xcb_setup_t* setup, xcb_visualid_t visual) {
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
         xcb_depth_next(&depths)) {
      for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        return depths.data->depth == 24 && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
      }
    }
  }
  return false;
}

// Whether the server puts 32-bit pixels of depth 24 in the machine's own byte order.
bool native_pixels(const xcb_setup_t* setup) {
  const bool little = std::endian::native == std::endian::little;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little) return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == 24) return f.data->bits_per_pixel == 32;
  }
  return false;
}

}  // namespace

std::unique_ptr<XCanvas> XCanvas::open(const char* display_name, std::uint32_t window) {
  xcb_connection_t* c = xcb_connect(display_name, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  const Reply<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)};
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (!attributes.reply || !rgb24(setup, attributes.reply->visual) || !native_pixels(setup)) {
    xcb_disconnect(c);
    return nullptr;
  }
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);
  bool shm_present = false;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (shm && shm->present) {
    const Reply<xcb_shm_query_version_reply_t> version{
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr)};
    shm_present = version.reply != nullptr;
  }
  return std::unique_ptr<XCanvas>(new XCanvas(c, window, gc, shm_present));
}

XCanvas::XCanvas(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, bool shm_present)
    : c_(c), window_(window), gc_(gc), shm_present_(shm_present) {
  // In 4-byte units; asking turns on big requests where the server has them.
  const std::size_t most = std::size_t(xcb_get_maximum_request_length(c_)) * 4;
  max_request_bytes_ = std::min(MAX_COPIED_REQUEST, most > 1024 ? most - 1024 : most);
}

XCanvas::~XCanvas() {
  drop_shared();
  xcb_free_gc(c_, gc_);
  xcb_disconnect(c_);
}

bool XCanvas::make_shared(std::size_t bytes) {
  if (!shm_present_) return false;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* addr = shmat(id, nullptr, 0);
  if (addr == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(c_);
  xcb_generic_error_t* refused =
      xcb_request_check(c_, xcb_shm_attach_checked(c_, segment, std::uint32_t(id), 1));
  // Marked for removal now: it goes when both sides have let go of it, even if this process dies.
  shmctl(id, IPC_RMID, nullptr);
  if (refused) {  // a server on another machine, or one that may not see this process's memory
    std::free(refused);
    shmdt(addr);
    shm_present_ = false;
    return false;
  }
  shm_ = {id, addr, segment, bytes};
  return true;
}

void XCanvas::drop_shared() {
  if (!shm_.addr) return;
  xcb_shm_detach(c_, shm_.segment);
  xcb_flush(c_);
  shmdt(shm_.addr);
  shm_ = {};
}

std::uint32_t* XCanvas::pixels(int w, int h) {
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  if (w != w_ || h != h_) {
    w_ = w;
    h_ = h;
    drop_shared();
    own_.clear();
    if (!make_shared(bytes)) own_.resize(bytes / 4);
  }
  return shm_.addr ? static_cast<std::uint32_t*>(shm_.addr) : own_.data();
}

void XCanvas::put_copied(const render::Rect& r) {
  const std::uint32_t* from =
      shm_.addr ? static_cast<const std::uint32_t*>(shm_.addr) : own_.data();
  const int rows_a_request =
      std::max(1, int(max_request_bytes_ / (std::size_t(std::max(1, r.w)) * 4)));
  for (int y = r.y; y < r.y + r.h; y += rows_a_request) {
    const int rows = std::min(rows_a_request, r.y + r.h - y);
    band_.resize(std::size_t(r.w) * std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
      std::memcpy(band_.data() + std::size_t(i) * std::size_t(r.w),
                  from + std::size_t(y + i) * std::size_t(w_) + std::size_t(r.x),
                  std::size_t(r.w) * 4);
    }
    xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(r.w),
                  std::uint16_t(rows), std::int16_t(r.x), std::int16_t(y), 0, 24,
                  std::uint32_t(band_.size() * 4),
                  reinterpret_cast<const std::uint8_t*>(band_.data()));
  }
}

void XCanvas::put(std::span<const render::Rect> rects) {
  if (!shm_.addr) {
    for (const render::Rect& r : rects) put_copied(r);
  } else {
    // No completion is asked for: the server reads the pixels when it takes the request, long
    // before the next frame changes them, and whatever changes is put again after it changed, so
    // the window always ends up showing the last frame (at worst a frame shows part of the next
    // one early, if the server falls that far behind).
    for (const render::Rect& r : rects) {
      xcb_shm_put_image(c_, window_, gc_, std::uint16_t(w_), std::uint16_t(h_), std::uint16_t(r.x),
                        std::uint16_t(r.y), std::uint16_t(r.w), std::uint16_t(r.h),
                        std::int16_t(r.x), std::int16_t(r.y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                        shm_.segment, 0);
    }
  }
  xcb_flush(c_);
}

}  // namespace window

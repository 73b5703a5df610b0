// The least a CPU-drawn X client can do for the window's two jobs, to set its cost against: one
// wake-up a VGA frame (70.086 Hz, on an absolute timer), then either a small rectangle changed and
// put (idle on the menu: one colour of a few cells pulses) or the whole picture moved by a few
// rows and put whole (a scroll), through MIT-SHM with no reply asked for.
//
// usage: x_put_floor WIDTHxHEIGHT idle RECT_WxRECT_H | scroll ROWS
// Runs until it gets SIGTERM or SIGINT; window_timing.py reads its CPU time from /proc.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr std::int64_t FRAME_NS = 14'268'055;  // 900 dots x 449 lines at 28.322 MHz

std::atomic<bool> stop{false};
extern "C" void on_stop(int) {
  stop = true;
}

bool parse_size(const char* text, int& w, int& h) {
  return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

void advance(timespec& t) {
  t.tv_nsec += FRAME_NS;
  while (t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec -= 1'000'000'000;
    ++t.tv_sec;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int w = 0, h = 0, rect_w = 0, rect_h = 0, rows = 0;
  const bool idle = argc == 4 && std::string(argv[2]) == "idle";
  const bool scroll = argc == 4 && std::string(argv[2]) == "scroll";
  if (!parse_size(argv[1 % argc], w, h) || !(idle || scroll) ||
      (idle && !parse_size(argv[3], rect_w, rect_h)) ||
      (scroll && (rows = std::atoi(argv[3])) <= 0)) {
    std::fprintf(stderr, "usage: x_put_floor WIDTHxHEIGHT idle RECT_WxRECT_H | scroll ROWS\n");
    return 2;
  }
  rect_w = std::min(rect_w, w);
  rect_h = std::min(rect_h, h);
  rows = std::min(rows, h);
  std::signal(SIGTERM, on_stop);
  std::signal(SIGINT, on_stop);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x_put_floor: no display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, std::uint16_t(w),
                    std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                    nullptr);
  const char title[] = "x_put_floor";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  xcb_map_window(c, window);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);

  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  auto* pixels = static_cast<std::uint32_t*>(shmat(id, nullptr, 0));
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  xcb_generic_error_t* refused =
      xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 0));
  shmctl(id, IPC_RMID, nullptr);
  if (refused || pixels == reinterpret_cast<void*>(-1)) {
    std::fprintf(stderr, "x_put_floor: no shared memory with the server\n");
    return 1;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0x0000AA;
  }

  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  std::uint32_t frame = 0;
  while (!stop) {
    advance(next);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    ++frame;
    if (idle) {
      const std::uint32_t colour = (frame % 64) << 10;
      for (int y = 0; y < rect_h; ++y) {
        std::fill_n(pixels + std::size_t(y) * std::size_t(w), rect_w, colour);
      }
      xcb_shm_put_image(c, window, gc, std::uint16_t(w), std::uint16_t(h), 0, 0,
                        std::uint16_t(rect_w), std::uint16_t(rect_h), 0, 0, 24,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
    } else {
      // The picture moves up; the rows that come in at the bottom are new.
      std::memmove(pixels, pixels + std::size_t(rows) * std::size_t(w),
                   std::size_t(h - rows) * std::size_t(w) * 4);
      const std::uint32_t colour = (frame * 0x010101u) & 0xFFFFFF;
      std::fill_n(pixels + std::size_t(h - rows) * std::size_t(w),
                  std::size_t(rows) * std::size_t(w), colour);
      xcb_shm_put_image(c, window, gc, std::uint16_t(w), std::uint16_t(h), 0, 0, std::uint16_t(w),
                        std::uint16_t(h), 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
    }
    xcb_flush(c);
  }
  xcb_shm_detach(c, segment);
  shmdt(pixels);
  xcb_disconnect(c);
  return 0;
}

#include "web/page.h"

#include <emscripten.h>

namespace web::page {
namespace {

// The bodies are JavaScript.
// clang-format off
EM_ASYNC_JS(void, js_sleep, (double ms), {
  await new Promise(resolve => setTimeout(resolve, ms));
});
EM_ASYNC_JS(void, js_doze, (double ms), {
  await new Promise(resolve => {
    const timer = setTimeout(wake, ms);
    function wake() {
      clearTimeout(timer);
      quillmoorPage.wake = null;
      resolve();
    }
    quillmoorPage.wake = wake;
  });
});
EM_ASYNC_JS(void, js_sleep_forever, (), {
  await new Promise(() => {});
});
EM_JS(int, js_take_key, (), {
  return quillmoorPage.takeKey();
});
EM_JS(int, js_focus_lost, (), {
  return quillmoorPage.takeFocusLost();
});
EM_JS(void, js_frame_edge, (double frame), {
  quillmoorPage.frameEdge(frame);
});
EM_JS(void, js_show_rows,
      (const std::uint8_t* rgba, int first, int end, double frame, const std::uint8_t* cells), {
  quillmoorPage.showRows(HEAPU8.buffer, rgba, first, end, frame, cells);
});
EM_JS(void, js_program_ended, (), {
  quillmoorPage.programEnded();
});
EM_JS(int, js_restart_requested, (), {
  return quillmoorPage.takeRestart();
});
EM_JS(void, js_test_frame_shown, (double frame), {
  quillmoorPage.testFrameShown(frame);
});
// clang-format on

}  // namespace

double now_ms() {
  return emscripten_get_now();
}

void sleep_ms(double ms) {
  js_sleep(ms);
}

void doze_ms(double ms) {
  js_doze(ms);
}

void sleep_forever() {
  js_sleep_forever();
  __builtin_unreachable();
}

// A key change comes packed as change << 16 | usage, or -1 for none.
std::optional<HostKey> take_key() {
  const int packed = js_take_key();
  if (packed < 0) return std::nullopt;
  return HostKey{std::uint16_t(packed & 0xFFFF), HostKey::Change(packed >> 16)};
}

bool focus_lost() {
  return js_focus_lost() != 0;
}

void frame_edge(std::uint64_t frame) {
  js_frame_edge(double(frame));
}

void show_rows(const std::uint8_t* rgba, int first, int end, const pc::Snapshot& frame) {
  js_show_rows(rgba, first, end, double(frame.frame), frame.cells.data());
}

void program_ended() {
  js_program_ended();
}

bool restart_requested() {
  return js_restart_requested() != 0;
}

void test_frame_shown(std::uint64_t frame) {
  js_test_frame_shown(double(frame));
}

}  // namespace web::page

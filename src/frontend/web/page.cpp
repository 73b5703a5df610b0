#include "web/page.h"

#include <emscripten.h>

#include <new>

#include "art/open_file.h"
#include "common/file_names.h"
#include "common/pack.h"

namespace web::page {
namespace {

// The bodies are JavaScript.
// clang-format off
// The sleeps hand the program's stack to Asyncify; the page calls wakeUp to resume it, which runs
// the program on at once, inside the page's own callback (an animation frame, a timer, an event).
EM_JS(void, js_sleep, (double ms), {
  Asyncify.handleSleep(wakeUp => quillmoorPage.sleep(ms, wakeUp));
});
EM_JS(void, js_doze, (double ms), {
  Asyncify.handleSleep(wakeUp => quillmoorPage.doze(ms, wakeUp));
});
EM_JS(int, js_take_key, (), {
  return quillmoorPage.takeKey();
});
EM_JS(int, js_focus_lost, (), {
  return quillmoorPage.takeFocusLost();
});
EM_JS(int, js_hidden, (), {
  return document.hidden ? 1 : 0;
});
EM_JS(int, js_take_gesture, (), {
  return quillmoorPage.takeGesture();
});
EM_JS(void, js_show_labels, (const int* labels, int count), {
  quillmoorPage.showLabels(count < 0 ? null : Array.from(HEAP32.subarray(labels >> 2,
                                                                         (labels >> 2) + 3 * count)));
});
EM_JS(void, js_frame_edge, (double frame), {
  quillmoorPage.frameEdge(frame);
});
EM_JS(void, js_show_rows,
      (const std::uint8_t* rgba, int width, int height, int first, int end, double frame,
       const std::uint8_t* cells), {
  quillmoorPage.showRows(HEAPU8.buffer, rgba, width, height, first, end, frame, cells);
});
EM_JS(int, js_files_waiting, (), {
  return quillmoorPage.files ? quillmoorPage.files.length : 0;
});
EM_JS(double, js_file_size, (int i), {
  return quillmoorPage.files[i].bytes ? quillmoorPage.files[i].bytes.length : -1;
});
EM_JS(int, js_file_problem_size, (int i), {
  return quillmoorPage.files[i].problem.length;
});
EM_JS(void, js_copy_file_problem, (int i, std::uint8_t* to), {
  HEAPU8.set(quillmoorPage.files[i].problem, to);
});
EM_JS(int, js_file_name_size, (int i), {
  return quillmoorPage.files[i].name.length;
});
EM_JS(void, js_copy_file_name, (int i, std::uint8_t* to), {
  HEAPU8.set(quillmoorPage.files[i].name, to);
});
EM_JS(void, js_copy_file, (int i, std::uint8_t* to), {
  HEAPU8.set(quillmoorPage.files[i].bytes, to);
});
EM_JS(void, js_files_taken, (), {
  quillmoorPage.files = null;
});
EM_JS(void, js_show_message, (const std::uint8_t* text, int size), {
  quillmoorPage.showMessage(HEAPU8.slice(text, text + size));
});
EM_JS(void, js_program_started, (), {
  quillmoorPage.programStarted();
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

// A key change comes packed as change << 16 | usage, or -1 for none.
std::optional<HostKey> take_key() {
  const int packed = js_take_key();
  if (packed < 0) return std::nullopt;
  return HostKey{std::uint16_t(packed & 0xFFFF), HostKey::Change(packed >> 16)};
}

bool focus_lost() {
  return js_focus_lost() != 0;
}

bool hidden() {
  return js_hidden() != 0;
}

// A gesture comes packed as kind << 24 | (value + 2^23), or -1 for none.
std::optional<Gesture> take_gesture() {
  const int packed = js_take_gesture();
  if (packed < 0) return std::nullopt;
  return Gesture{Gesture::Kind(packed >> 24), (packed & 0xFFFFFF) - 0x800000};
}

// Each label as its row, first column and width.
void show_labels(const std::optional<BarScreen>& screen) {
  std::vector<int> flat;
  if (screen) {
    for (const Label& l : screen->labels()) flat.insert(flat.end(), {l.row, l.col, l.width});
  }
  js_show_labels(flat.data(), screen ? int(screen->labels().size()) : -1);
}

void frame_edge(std::uint64_t frame) {
  js_frame_edge(double(frame));
}

void show_rows(const std::uint8_t* rgba, int width, int height, int first, int end,
               const pc::Snapshot& frame) {
  js_show_rows(rgba, width, height, first, end, double(frame.frame), frame.cells.data());
}

bool files_waiting() {
  return js_files_waiting() > 0;
}

// The page keeps each file's name as UTF-8 bytes, so that no string crosses as text. A file
// that could not be read, or is too large to open at all, is handed on with the reason.
std::vector<frontend::FileSource> take_files() {
  // On every way out, the page lets go of them: a set is not offered again.
  struct Taken {
    ~Taken() { js_files_taken(); }
  } taken;
  std::vector<frontend::FileSource> files;
  for (int at = 0, count = js_files_waiting(); at < count; ++at) {
    std::string name(std::size_t(js_file_name_size(at)), '\0');
    js_copy_file_name(at, reinterpret_cast<std::uint8_t*>(name.data()));
    std::string problem(std::size_t(js_file_problem_size(at)), '\0');
    js_copy_file_problem(at, reinterpret_cast<std::uint8_t*>(problem.data()));
    const double size = js_file_size(at);
    const double most =
        double(frontend::pack_name(name) ? frontend::MAX_PACK_BYTES : art::MAX_OPEN_FILE_BYTES);
    if (problem.empty() && size > most) problem = "too large";
    if (!problem.empty() || size < 0) {
      files.push_back(frontend::FileSource::unreadable(std::move(name), problem));
      continue;
    }
    try {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
      js_copy_file(at, bytes.data());
      files.emplace_back(std::move(name), std::move(bytes));
    } catch (const std::bad_alloc&) {
      files.push_back(frontend::FileSource::unreadable(std::move(name), "too large for the page"));
    }
  }
  return files;
}

void show_message(const std::string& text) {
  js_show_message(reinterpret_cast<const std::uint8_t*>(text.data()), int(text.size()));
}

void program_started() {
  js_program_started();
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

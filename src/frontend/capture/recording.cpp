#include "capture/recording.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "capture/video.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace capture {
namespace {

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The colours a frame's picture can hold: with no scaling, only the 16 of its palette (or the
// overscan colour while the display is off, or black outside text mode).
void add_colours(const pc::Snapshot& s, std::vector<std::uint32_t>& colours) {
  auto add = [&](std::uint32_t c) {
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  };
  if (!s.text_mode) {
    add(0);
  } else if (!s.display_on) {
    add(render::colour_of(s.overscan));
  } else {
    for (const pc::Rgb6& c : s.colours) add(render::colour_of(c));
  }
}

}  // namespace

struct VideoRecording::State {
  VideoRequest request;
  int scale = 1;
  std::uint64_t total = 0;
  std::unique_ptr<VideoWriter> writer;
  render::Rasterizer rasterizer{render::console_font()};
  std::optional<pc::Snapshot> last;
  std::uint64_t last_frame = 0;  // the last frame of the run recorded, when `last` is set
  std::string error;             // the first failure; nothing more is written after it
  std::chrono::steady_clock::time_point shown{};
  bool progress_ended = false;
  std::function<void(const pc::Snapshot&)> chained;

  bool in_range(std::uint64_t frame) const {
    return frame >= request.from && (!request.to || frame <= *request.to);
  }

  render::Picture picture(const pc::Snapshot& s) const {
    render::Picture p = rasterizer.draw(s);
    if (scale == 2) return render::sharp_scale(p, 1440, 1080);
    return p;
  }

  void record(const pc::Snapshot& s) {
    if (!error.empty()) return;
    const bool ok = last && render::same_picture(*last, s) ? writer->repeat(error)
                                                           : writer->add(picture(s), error);
    if (!ok) return;
    last = s;
    // The line ends with the last frame, before the program's sign-off can follow it.
    show_progress(std::uint64_t(writer->frames()) == total);
  }

  void show_progress(bool done) {
    if (!request.progress || progress_ended) return;
    const auto now = std::chrono::steady_clock::now();
    if (!done && now - shown < std::chrono::milliseconds(100)) return;
    shown = now;
    progress_ended = done;
    std::fprintf(stderr, "\rquillmoor-capture: %s: %lld of %llu frames%s", request.path.c_str(),
                 static_cast<long long>(writer->frames()), static_cast<unsigned long long>(total),
                 done ? "\n" : "");
    std::fflush(stderr);
  }
};

VideoRecording::VideoRecording(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoRecording::~VideoRecording() = default;

std::unique_ptr<VideoRecording> VideoRecording::start(const VideoRequest& request,
                                                      SessionOptions& options,
                                                      std::string& error) {
  const std::optional<VideoKind> kind = video_kind(request.path);
  if (!kind) {
    error = "cannot write " + request.path + ": unknown video type (want .mp4, .webm, .apng, .gif)";
    return nullptr;
  }
  if (request.to && *request.to < request.from) {
    error = "--to " + std::to_string(*request.to) + " is before --from " +
            std::to_string(request.from);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->request = request;
  state->scale = request.scale ? request.scale : lossless(*kind) ? 1 : 2;

  // The rehearsal: the same run with nothing written, counting the frames and their colours.
  SessionOptions rehearsal = options;
  rehearsal.trace = nullptr;
  rehearsal.picture_frames.clear();
  const std::unique_ptr<std::FILE, FileClose> null_out(std::fopen("/dev/null", "w"));
  if (!null_out) {
    error = "cannot open /dev/null";
    return nullptr;
  }
  rehearsal.program_stdout = null_out.get();
  std::uint64_t reached = 0;
  std::vector<std::uint32_t> colours;
  bool any = false;
  rehearsal.every_frame = [&](const pc::Snapshot& s) {
    if (!state->in_range(s.frame)) return;
    ++reached;
    any = true;
    if (state->scale == 1 && colours.size() <= 256) add_colours(s, colours);
  };
  const SessionResult rehearsed = run_session(rehearsal);
  if (!rehearsed.stopped && request.to && *request.to > rehearsed.end_frame) {
    // Frames after the end show the screen as the program left it.
    const std::uint64_t first_after = std::max(request.from, rehearsed.end_frame + 1);
    reached += *request.to - first_after + 1;
    if (state->scale == 1) add_colours(rehearsed.final_picture, colours);
    any = true;
  }
  if (!any) {
    error = "cannot write " + request.path + ": the run ended in frame " +
            std::to_string(rehearsed.end_frame) + ", before --from " +
            std::to_string(request.from);
    return nullptr;
  }
  state->total = reached;

  VideoFormat format;
  format.kind = *kind;
  format.width = state->scale == 2 ? 1440 : render::VGA_WIDTH;
  format.height = state->scale == 2 ? 1080 : render::VGA_HEIGHT;
  if (lossless(*kind) && state->scale == 1) format.colours = colours;
  state->writer = VideoWriter::open(request.path, format, error);
  if (!state->writer) return nullptr;

  State* s = state.get();
  s->chained = std::move(options.every_frame);
  options.every_frame = [s](const pc::Snapshot& frame) {
    if (s->chained) s->chained(frame);
    if (!s->in_range(frame.frame)) return;
    s->record(frame);
    s->last_frame = frame.frame;
  };
  return std::unique_ptr<VideoRecording>(new VideoRecording(std::move(state)));
}

bool VideoRecording::finish(const SessionResult& result, std::string& error) {
  State& s = *state_;
  if (!result.stopped && s.request.to) {
    std::uint64_t next = s.last ? s.last_frame + 1 : s.request.from;
    for (; next <= *s.request.to && s.error.empty(); ++next) s.record(result.final_picture);
  }
  if (s.error.empty() && std::uint64_t(s.writer->frames()) != s.total) {
    s.error = "cannot write " + s.request.path + ": the run did not repeat its rehearsal";
  }
  if (s.error.empty()) s.writer->finish(s.error);
  s.show_progress(true);
  if (!s.error.empty()) {
    error = s.error;
    s.writer.reset();
    return false;
  }
  return true;
}

}  // namespace capture

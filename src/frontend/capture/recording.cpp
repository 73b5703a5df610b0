#include "capture/recording.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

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

// A picture drawn and converted for the encoder, or why it could not be.
struct Prepared {
  PreparedFrame frame;
  std::string error;
};

// Threads that draw and convert frames, several at once: each frame is a whole picture to draw,
// scale and convert, independent of the others, while the encoder takes them in order.
class Lanes {
 public:
  using Job = std::packaged_task<Prepared(int lane)>;

  explicit Lanes(int count) {
    for (int lane = 0; lane < count; ++lane) threads_.emplace_back([this, lane] { run(lane); });
  }
  ~Lanes() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Lanes(const Lanes&) = delete;
  Lanes& operator=(const Lanes&) = delete;

  std::future<Prepared> submit(Job job) {
    std::future<Prepared> result = job.get_future();
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return result;
  }

 private:
  void run(int lane) {
    while (true) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job(lane);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Four lanes keep ahead of the encoder on this kind of picture; more only cost memory.
int lane_count() {
  return int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
}

}  // namespace

struct VideoRecording::State {
  VideoRequest request;
  int scale = 1;
  int width = render::VGA_WIDTH;  // of the frames at scale 1: the first frame's
  std::uint64_t total = 0;
  std::unique_ptr<VideoWriter> writer;
  render::Rasterizer rasterizer{render::console_font()};
  std::optional<pc::Snapshot> last;
  std::uint64_t last_frame = 0;  // the last frame of the run recorded, when `last` is set
  std::string error;             // the first failure; nothing more is written after it
  std::chrono::steady_clock::time_point shown{};
  bool progress_ended = false;
  std::size_t lanes_in_use = 1;
  std::function<void(const pc::Snapshot&)> chained;
  std::unique_ptr<Lanes> lanes;
  // Frames on their way to the encoder, in order; an invalid future repeats the frame before.
  std::deque<std::future<Prepared>> pending;

  bool in_range(std::uint64_t frame) const {
    return frame >= request.from && (!request.to || frame <= *request.to);
  }

  render::Picture picture(const pc::Snapshot& s) const {
    render::Picture p = rasterizer.draw(s);
    if (scale == 2) return render::sharp_scale(p, 1440, 1080);
    // A frame of the other character width than the video's first, in the same 4:3 shape.
    if (p.width != width) return render::sharp_scale(p, width, render::VGA_HEIGHT);
    return p;
  }

  void record(const pc::Snapshot& s) {
    if (!error.empty()) return;
    if (last && render::same_picture(*last, s)) {
      pending.emplace_back();
    } else {
      pending.push_back(lanes->submit(Lanes::Job([this, s](int lane) {
        Prepared p;
        p.frame = writer->prepare(picture(s), lane, p.error);
        return p;
      })));
    }
    last = s;
    send(2 * lanes_in_use);
  }

  // Hands the frames that are ready to the encoder, in order, until at most `keep` are on their
  // way.
  void send(std::size_t keep) {
    while (pending.size() > keep) {
      std::future<Prepared> next = std::move(pending.front());
      pending.pop_front();
      if (!error.empty()) continue;
      if (!next.valid()) {
        writer->repeat(error);
      } else if (Prepared p = next.get(); !p.frame) {
        error = p.error;
      } else {
        writer->add(std::move(p.frame), error);
      }
      // The line ends with the last frame, before the program's sign-off can follow it.
      if (error.empty()) show_progress(std::uint64_t(writer->frames()) == total);
    }
  }

  void show_progress(bool done) {
    if (!request.progress || progress_ended) return;
    const auto now = std::chrono::steady_clock::now();
    if (!done && now - shown < std::chrono::milliseconds(100)) return;
    shown = now;
    progress_ended = done;
    std::fprintf(stderr, "\rquillmoor-capture: video: %lld of %llu frames%s",
                 static_cast<long long>(writer->frames()), static_cast<unsigned long long>(total),
                 done ? "\n" : "");
    std::fflush(stderr);
  }
};

VideoRecording::VideoRecording(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoRecording::~VideoRecording() = default;

std::unique_ptr<VideoRecording> VideoRecording::start(const VideoRequest& request,
                                                      frontend::SessionOptions& options,
                                                      std::string& error) {
  const std::optional<VideoKind> kind = video_kind(request.path);
  if (!kind) {
    error = "cannot write " + request.path + ": unknown video type (want .mp4, .webm, .apng, .gif)";
    return nullptr;
  }
  if (request.to && *request.to < request.from) {
    error =
        "--to " + std::to_string(*request.to) + " is before --from " + std::to_string(request.from);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->request = request;
  state->scale = request.scale ? request.scale : lossless(*kind) ? 1 : 2;

  // The rehearsal: the same run with nothing written, counting the frames and their colours.
  frontend::SessionOptions rehearsal = options;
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
  pc::DotTiming timing;  // of the first frame recorded: the video's rate and width
  rehearsal.every_frame = [&](const pc::Snapshot& s) {
    if (!state->in_range(s.frame)) return;
    if (!any) timing = {s.dot_clock_hz, pc::cell_width(s)};
    ++reached;
    any = true;
    if (state->scale == 1 && colours.size() <= 256) add_colours(s, colours);
  };
  const frontend::SessionResult rehearsed = frontend::run_session(rehearsal);
  if (!rehearsed.stopped && request.to && *request.to > rehearsed.end_frame) {
    // Frames after the end show the screen as the program left it.
    const std::uint64_t first_after = std::max(request.from, rehearsed.end_frame + 1);
    reached += *request.to - first_after + 1;
    if (state->scale == 1) add_colours(rehearsed.final_picture, colours);
    if (!any)
      timing = {rehearsed.final_picture.dot_clock_hz, pc::cell_width(rehearsed.final_picture)};
    any = true;
  }
  if (!any) {
    error = "cannot write " + request.path + ": the run ended in frame " +
            std::to_string(rehearsed.end_frame) + ", before --from " + std::to_string(request.from);
    return nullptr;
  }
  state->total = reached;

  VideoFormat format;
  format.kind = *kind;
  state->width = int(pc::TEXT_COLUMNS * timing.dots_per_character);
  format.width = state->scale == 2 ? 1440 : state->width;
  format.height = state->scale == 2 ? 1080 : render::VGA_HEIGHT;
  format.rate = timing.frame_rate();
  format.frames = state->total;
  if (lossless(*kind) && state->scale == 1) format.colours = colours;
  const int lanes = lane_count();
  state->writer = VideoWriter::open(request.path, format, lanes, error);
  if (!state->writer) return nullptr;
  state->lanes = std::make_unique<Lanes>(lanes);
  state->lanes_in_use = std::size_t(lanes);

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

bool VideoRecording::finish(const frontend::SessionResult& result, std::string& error) {
  State& s = *state_;
  if (!result.stopped && s.request.to) {
    std::uint64_t next = s.last ? s.last_frame + 1 : s.request.from;
    for (; next <= *s.request.to && s.error.empty(); ++next) s.record(result.final_picture);
  }
  s.send(0);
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

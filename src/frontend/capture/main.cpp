// quillmoor-capture: the program on a fresh PC with the virtual clock, headless. Key scripts in;
// device trace and screen dumps out; the program's standard output and exit status pass through.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "art/printable.h"
#include "capture/recording.h"
#include "common/opened_files.h"
#include "common/output_file.h"
#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_STOPPED = 3;

constexpr char USAGE[] =
    "usage: quillmoor-capture [--keys SCRIPT | --keys-file FILE] [--trace FILE] [--screen "
    "N:FILE]...\n"
    "                         [--png N:FILE]... [--scale 1|2] [--max-frames N]\n"
    "                         [--video FILE [--from N] [--to M]] [--open FILE...]\n"
    "                         [-- PROGRAM-ARGS...]\n"
    "       quillmoor-capture --help | --version\n"
    "Runs quillmoor on an emulated PC with a virtual clock.\n"
    "  --keys SCRIPT     comma-separated steps: press KEY, release KEY, tap KEY, wait N,\n"
    "                    byte 0xNN; each acts in the middle of the current frame\n"
    "  --keys-file FILE  the same script from a file; line ends separate steps as commas do\n"
    "  --trace FILE      one line per device event: <frame> <event> <values>\n"
    "  --screen N:FILE   display rows 0-25 (4160 bytes) as the screen shows frame N\n"
    "  --png N:FILE      frame N as a 720x400 PNG, as the VGA draws it\n"
    "  --scale 1|2       PNG size: 1 is 720x400 (default); 2 is 1440x1080, the picture in\n"
    "                    the 4:3 shape of the screen it was made for, sharply scaled\n"
    "  --video FILE      frames --from N (default 0) --to M (default: the end of the run),\n"
    "                    both before --max-frames, at 283220/4041 (70.086) a second (8-dot\n"
    "                    text: 125875/1796): .mp4\n"
    "                    (H.264) or .webm (VP9), 1440x1080; .apng or .gif, 720x400, every\n"
    "                    pixel exact; --scale sets the size\n"
    "  --max-frames N    stop a program still running at frame N (default 100000), exit 3\n"
    "  --open FILE...    show these pictures (.ans, .bin, .asc, .txt, .xb, .adf, .idf, .tnd,\n"
    "                    .pcb) in a file list instead of the menu; every word up to the\n"
    "                    next option is a file\n"
    "Keys: esc tab enter kp-enter home up pgup left right end down pgdn, and grey-home,\n"
    "grey-up, grey-pgup, grey-left, grey-right, grey-end, grey-down, grey-pgdn.\n"
    "Outputs are written whole or not at all (a device or pipe in place); an output that is\n"
    "one of the files read (--open, --keys-file) is refused before anything runs.\n";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An output the run is asked for: frame N's screen dump or PNG.
struct FrameOutput {
  enum class Kind { screen, png };
  Kind kind;
  std::uint64_t frame;
  std::string path;
};

std::string quoted(std::string_view word) {
  std::string out(1, '\'');
  out += art::printable(word);
  out += '\'';
  return out;
}

int usage_error(std::string_view what, std::string_view word) {
  std::fprintf(stderr, "quillmoor-capture: %.*s %s (see --help)\n", int(what.size()), what.data(),
               quoted(word).c_str());
  return EXIT_USAGE;
}

// An output that could not be written: one line with the reason.
void write_error(const std::string& path, const frontend::OutputError& error) {
  std::fprintf(stderr, "quillmoor-capture: cannot write %s: %s\n", quoted(path).c_str(),
               error.reason().c_str());
}

// The trace, written as the run goes into a file that takes the output's place at the end.
class TraceOutput {
 public:
  static std::unique_ptr<TraceOutput> open(const std::string& path, frontend::OutputError& error) {
    std::optional<frontend::OutputFile> file = frontend::OutputFile::open(path, error);
    if (!file) return nullptr;
    const int fd = ::dup(file->fd());
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream) {
      error = {"cannot write", errno};
      if (fd >= 0) ::close(fd);
      return nullptr;
    }
    return std::unique_ptr<TraceOutput>(new TraceOutput(std::move(*file), stream));
  }
  ~TraceOutput() {
    if (stream_) std::fclose(stream_);
  }
  pc::TraceSink* sink() { return &trace_; }

  // The last lines are still buffered: only closing says whether they reached the file.
  bool finish(frontend::OutputError& error) {
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flush_error = errno;
    const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
    if (!flushed || !closed) {
      error = {"cannot write", flushed ? errno : flush_error};
      return false;
    }
    return file_.commit(error);
  }

 private:
  TraceOutput(frontend::OutputFile file, std::FILE* stream)
      : file_(std::move(file)), stream_(stream), trace_(stream) {}
  frontend::OutputFile file_;
  std::FILE* stream_;
  frontend::FileTrace trace_;
};

bool parse_number(std::string_view s, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Parses N:FILE.
bool parse_frame_file(std::string_view s, FrameOutput& out) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || !parse_number(s.substr(0, colon), out.frame) ||
      colon + 1 == s.size()) {
    return false;
  }
  out.path = std::string(s.substr(colon + 1));
  return true;
}

// A key script can be longer than one argument may be; read from a file, its line ends separate
// steps. Regular files and pipes are read, up to a limit far above any real script.
constexpr std::size_t MAX_KEY_FILE_BYTES = std::size_t{16} << 20;

bool read_key_file(const std::string& path, std::string& script) {
  File in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    std::fprintf(stderr, "quillmoor-capture: cannot read %s: %s\n", quoted(path).c_str(),
                 std::strerror(errno));
    return false;
  }
  std::string text;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    text.append(buf, n);
    if (text.size() > MAX_KEY_FILE_BYTES) {
      std::fprintf(stderr, "quillmoor-capture: %s: too large\n", quoted(path).c_str());
      return false;
    }
  }
  if (std::ferror(in.get())) {
    std::fprintf(stderr, "quillmoor-capture: cannot read %s: %s\n", quoted(path).c_str(),
                 std::strerror(errno));
    return false;
  }
  // Each non-blank line is one or more steps.
  script.clear();
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!script.empty()) script += ',';
    script += line;
  }
  return true;
}

// The picture of a frame as the PNG holds it.
render::Picture png_picture(const pc::Snapshot& frame, int scale) {
  static const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture = rasterizer.draw(frame);
  if (scale == 2) return render::sharp_scale(picture, 1440, 1080);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  frontend::SessionOptions options;
  std::vector<FrameOutput> outputs;
  int scale = 0;  // not given: 1 for PNGs, the format's own for a video
  capture::VideoRequest video;
  std::string trace_path;
  std::vector<std::string> open_paths;
  frontend::FileOptions file_options;  // how the --open files are read
  std::vector<std::string> inputs;     // every file read: an output may be none of them
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      std::fputs(arg == "--version" ? "quillmoor-capture " QUILLMOOR_VERSION "\n" : USAGE, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    } else if (arg == "--") {
      options.program_args.assign(argv + i + 1, argv + argc);
      break;
    } else if (arg == "--keys" || arg == "--keys-file") {
      const char* value_of = value();
      if (!value_of) return usage_error("missing value after", arg);
      std::string script = value_of;
      if (arg == "--keys-file" && !read_key_file(value_of, script)) return EXIT_USAGE;
      if (arg == "--keys-file") inputs.emplace_back(value_of);
      std::string bad;
      if (!frontend::parse_key_script(script, options.keys, bad)) {
        return usage_error("bad word in key script:", bad);
      }
    } else if (arg == "--trace") {
      const char* path = value();
      if (!path) return usage_error("missing value after", arg);
      trace_path = path;
    } else if (arg == "--screen" || arg == "--png") {
      const char* frame_file = value();
      if (!frame_file) return usage_error("missing value after", arg);
      FrameOutput request{arg == "--png" ? FrameOutput::Kind::png : FrameOutput::Kind::screen, 0,
                          ""};
      if (!parse_frame_file(frame_file, request)) {
        return usage_error(
            arg == "--png" ? "bad --png value, want N:FILE:" : "bad --screen value, want N:FILE:",
            frame_file);
      }
      outputs.push_back(request);
      options.picture_frames.push_back(request.frame);
    } else if (arg == "--scale") {
      const char* n = value();
      if (!n) return usage_error("missing value after", arg);
      const std::string_view v = n;
      if (v != "1" && v != "2") return usage_error("bad --scale, want 1 or 2:", v);
      scale = v == "1" ? 1 : 2;
    } else if (arg == "--open") {
      while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
        open_paths.emplace_back(argv[++i]);
      }
      if (open_paths.empty()) return usage_error("missing file after", arg);
    } else if (arg == "--video") {
      const char* path = value();
      if (!path) return usage_error("missing value after", arg);
      video.path = path;
    } else if (arg == "--from" || arg == "--to") {
      const char* n = value();
      std::uint64_t frame = 0;
      if (!n) return usage_error("missing value after", arg);
      if (!parse_number(n, frame) || frame > pc::LAST_FRAME) return usage_error("bad number", n);
      (arg == "--from" ? video.from : video.to.emplace()) = frame;
    } else if (arg == "--max-frames") {
      const char* n = value();
      if (!n) return usage_error("missing value after", arg);
      if (!parse_number(n, options.max_frames) || options.max_frames > pc::LAST_FRAME) {
        return usage_error("bad number", n);
      }
    } else {
      return usage_error("unknown option", arg);
    }
  }

  if (video.path.empty() && (video.from != 0 || video.to)) {
    return usage_error("--from and --to belong to --video, which is missing:",
                       video.to ? "--to" : "--from");
  }
  // A run has frames 0 to the one before its frame limit at most (there it is stopped); frames
  // after its end show the screen as it was left, so the video ends there at the latest.
  for (const auto& [name, frame] :
       {std::pair{"--from", std::optional(video.from)}, std::pair{"--to", video.to}}) {
    if (frame && *frame >= options.max_frames) {
      std::fprintf(stderr,
                   "quillmoor-capture: %s %llu is not before the frame limit %llu (--max-frames): "
                   "the run never reaches it\n",
                   name, static_cast<unsigned long long>(*frame),
                   static_cast<unsigned long long>(options.max_frames));
      return EXIT_USAGE;
    }
  }

  // An output that is one of the files read would destroy it: refused before anything runs.
  inputs.insert(inputs.end(), open_paths.begin(), open_paths.end());
  std::vector<std::string> output_paths;
  if (!trace_path.empty()) output_paths.push_back(trace_path);
  if (!video.path.empty()) output_paths.push_back(video.path);
  for (const FrameOutput& o : outputs) output_paths.push_back(o.path);
  if (const auto same = frontend::output_is_an_input(output_paths, inputs)) {
    std::fprintf(stderr, "quillmoor-capture: cannot write %s: it is the input file %s\n",
                 quoted(same->output).c_str(), quoted(same->input).c_str());
    return EXIT_USAGE;
  }

  // Every file is read and converted before the PC starts: a refused one draws nothing.
  std::optional<frontend::OpenedFiles> files;
  if (!open_paths.empty()) {
    try {
      files.emplace(open_paths, file_options);
    } catch (const frontend::TooManyFiles& e) {
      std::fprintf(stderr, "quillmoor-capture: %s\n", e.what());
      return EXIT_USAGE;
    } catch (const art::OpenError& e) {
      std::fprintf(stderr, "%s\n", art::printable(e.what()).c_str());
      return EXIT_USAGE;
    }
    options.files = &*files;
  }

  std::unique_ptr<TraceOutput> trace;
  if (!trace_path.empty()) {
    frontend::OutputError error;
    trace = TraceOutput::open(trace_path, error);
    if (!trace) {
      write_error(trace_path, error);
      return EXIT_USAGE;
    }
    options.trace = trace->sink();
  }
  std::unique_ptr<capture::VideoRecording> recording;
  if (!video.path.empty()) {
    video.scale = scale;
    video.progress = ::isatty(STDERR_FILENO) == 1;
    std::string error;
    recording = capture::VideoRecording::start(video, options, error);
    if (!recording) {
      std::fprintf(stderr, "quillmoor-capture: %s\n", art::printable(error).c_str());
      return EXIT_USAGE;
    }
  }

  const frontend::SessionResult result = frontend::run_session(options);

  int failed_writes = 0;
  for (const FrameOutput& o : outputs) {
    if (result.stopped && !result.pictures.count(o.frame)) {
      std::fprintf(stderr, "quillmoor-capture: frame %llu was not reached; %s not written\n",
                   static_cast<unsigned long long>(o.frame), quoted(o.path).c_str());
      continue;
    }
    const pc::Snapshot& frame = frontend::picture_of(result, o.frame);
    frontend::OutputError error;
    if (o.kind == FrameOutput::Kind::screen) {
      if (!frontend::write_output(o.path, frame.cells.data(), pc::SNAPSHOT_BYTES, error)) {
        write_error(o.path, error);
        ++failed_writes;
      }
    } else {
      std::string why;
      const auto png = render::encode_png(png_picture(frame, scale), why);
      if (!png) {
        std::fprintf(stderr, "quillmoor-capture: cannot write %s: %s\n", quoted(o.path).c_str(),
                     art::printable(why).c_str());
        ++failed_writes;
      } else if (!frontend::write_output(o.path, png->data(), png->size(), error)) {
        write_error(o.path, error);
        ++failed_writes;
      }
    }
  }
  if (frontend::OutputError error; trace && !trace->finish(error)) {
    write_error(trace_path, error);
    ++failed_writes;
  }
  if (std::string error; recording && !recording->finish(result, error)) {
    std::fprintf(stderr, "quillmoor-capture: %s\n", art::printable(error).c_str());
    ++failed_writes;
  }
  if (result.stopped) {
    std::fprintf(stderr,
                 "quillmoor-capture: stopped at frame %llu: the program was still running\n",
                 static_cast<unsigned long long>(result.end_frame));
    return EXIT_STOPPED;
  }
  if (failed_writes) return EXIT_USAGE;
  return result.status;
}

// quillmoor-capture: the program on a fresh PC with the virtual clock, headless. Key scripts in;
// device trace and screen dumps out; the program's standard output and exit status pass through.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "capture/harness.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_STOPPED = 3;

constexpr char USAGE[] =
    "usage: quillmoor-capture [--keys SCRIPT] [--trace FILE] [--screen N:FILE]...\n"
    "                         [--png N:FILE]... [--scale 1|2] [--max-frames N]\n"
    "                         [-- PROGRAM-ARGS...]\n"
    "       quillmoor-capture --help | --version\n"
    "Runs quillmoor on an emulated PC with a virtual clock.\n"
    "  --keys SCRIPT     comma-separated steps: press KEY, release KEY, tap KEY, wait N,\n"
    "                    byte 0xNN; each acts in the middle of the current frame\n"
    "  --trace FILE      one line per device event: <frame> <event> <values>\n"
    "  --screen N:FILE   display rows 0-25 (4160 bytes) as the screen shows frame N\n"
    "  --png N:FILE      frame N as a 720x400 PNG, as the VGA draws it\n"
    "  --scale 1|2       PNG size: 1 is 720x400 (default); 2 is 1440x1080, the picture in\n"
    "                    the 4:3 shape of the screen it was made for, sharply scaled\n"
    "  --max-frames N    stop a program still running at frame N (default 100000), exit 3\n"
    "Keys: esc tab enter kp-enter home up pgup left right end down pgdn, and grey-home,\n"
    "grey-up, grey-pgup, grey-left, grey-right, grey-end, grey-down, grey-pgdn.\n";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ScreenRequest {
  std::uint64_t frame;
  std::string path;
};

// Parses N:FILE.
bool parse_frame_file(std::string_view s, ScreenRequest& out);

int usage_error(std::string_view what, std::string_view word) {
  std::fprintf(stderr, "quillmoor-capture: %.*s '%.*s' (see --help)\n", int(what.size()),
               what.data(), int(word.size()), word.data());
  return EXIT_USAGE;
}

bool parse_number(std::string_view s, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool parse_frame_file(std::string_view s, ScreenRequest& out) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || !parse_number(s.substr(0, colon), out.frame) ||
      colon + 1 == s.size()) {
    return false;
  }
  out.path = std::string(s.substr(colon + 1));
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
  capture::SessionOptions options;
  std::vector<ScreenRequest> screens, pngs;
  int scale = 1;
  std::string trace_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      std::fputs(arg == "--version" ? "quillmoor-capture " QUILLMOOR_VERSION "\n" : USAGE, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    } else if (arg == "--") {
      options.program_args.assign(argv + i + 1, argv + argc);
      break;
    } else if (arg == "--keys") {
      const char* script = value();
      if (!script) return usage_error("missing value after", arg);
      std::string bad;
      if (!capture::parse_key_script(script, options.keys, bad)) {
        return usage_error("bad word in key script:", bad);
      }
    } else if (arg == "--trace") {
      const char* path = value();
      if (!path) return usage_error("missing value after", arg);
      trace_path = path;
    } else if (arg == "--screen") {
      const char* frame_file = value();
      if (!frame_file) return usage_error("missing value after", arg);
      ScreenRequest request;
      if (!parse_frame_file(frame_file, request)) {
        return usage_error("bad --screen value, want N:FILE:", frame_file);
      }
      screens.push_back(request);
      options.picture_frames.push_back(request.frame);
    } else if (arg == "--png") {
      const char* frame_file = value();
      if (!frame_file) return usage_error("missing value after", arg);
      ScreenRequest request;
      if (!parse_frame_file(frame_file, request)) {
        return usage_error("bad --png value, want N:FILE:", frame_file);
      }
      pngs.push_back(request);
      options.picture_frames.push_back(request.frame);
    } else if (arg == "--scale") {
      const char* n = value();
      if (!n) return usage_error("missing value after", arg);
      const std::string_view v = n;
      if (v != "1" && v != "2") return usage_error("bad --scale, want 1 or 2:", v);
      scale = v == "1" ? 1 : 2;
    } else if (arg == "--max-frames") {
      const char* n = value();
      if (!n) return usage_error("missing value after", arg);
      if (!parse_number(n, options.max_frames)) return usage_error("bad number", n);
    } else {
      return usage_error("unknown option", arg);
    }
  }

  File trace_file;
  std::unique_ptr<capture::FileTrace> trace;
  if (!trace_path.empty()) {
    trace_file.reset(std::fopen(trace_path.c_str(), "w"));
    if (!trace_file) {
      std::fprintf(stderr, "quillmoor-capture: cannot write %s: %s\n", trace_path.c_str(),
                   std::strerror(errno));
      return EXIT_USAGE;
    }
    trace = std::make_unique<capture::FileTrace>(trace_file.get());
    options.trace = trace.get();
  }

  const capture::SessionResult result = capture::run_session(options);

  int failed_writes = 0;
  for (const ScreenRequest& s : screens) {
    if (result.stopped && !result.pictures.count(s.frame)) {
      std::fprintf(stderr, "quillmoor-capture: frame %llu was not reached; %s not written\n",
                   static_cast<unsigned long long>(s.frame), s.path.c_str());
      continue;
    }
    const pc::Snapshot& picture = capture::picture_of(result, s.frame);
    File out(std::fopen(s.path.c_str(), "wb"));
    if (!out || std::fwrite(picture.cells.data(), 1, picture.cells.size(), out.get()) !=
                    picture.cells.size()) {
      std::fprintf(stderr, "quillmoor-capture: cannot write %s\n", s.path.c_str());
      ++failed_writes;
    }
  }
  for (const ScreenRequest& s : pngs) {
    if (result.stopped && !result.pictures.count(s.frame)) {
      std::fprintf(stderr, "quillmoor-capture: frame %llu was not reached; %s not written\n",
                   static_cast<unsigned long long>(s.frame), s.path.c_str());
      continue;
    }
    std::string error;
    if (!render::write_png(s.path, png_picture(capture::picture_of(result, s.frame), scale),
                           error)) {
      std::fprintf(stderr, "quillmoor-capture: %s\n", error.c_str());
      ++failed_writes;
    }
  }
  if (trace_file && std::fflush(trace_file.get()) != 0) {
    std::fprintf(stderr, "quillmoor-capture: cannot write %s\n", trace_path.c_str());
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

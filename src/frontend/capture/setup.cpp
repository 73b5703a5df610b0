#include "capture/setup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "art/printable.h"
#include "common/options.h"
#include "common/output_file.h"

namespace capture {
namespace {

constexpr int EXIT_USAGE = 2;

using frontend::OptionTable;

int refuse(const std::string& line) {
  std::fprintf(stderr, "quillmoor-capture: %s\n", line.c_str());
  return EXIT_USAGE;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A key script can be longer than one argument may be; read from a file, its line ends separate
// steps. Regular files and pipes are read, up to a limit far above any real script.
constexpr std::size_t MAX_KEY_FILE_BYTES = std::size_t{16} << 20;

// The script in a file, or the line that says why it cannot be read.
OptionTable::Refusal read_key_file(const std::string& path, std::string& script) {
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  const auto cannot_read = [&] {
    std::string line = "cannot read ";
    line += OptionTable::quoted(path);
    line += ": ";
    line += std::strerror(errno);
    return line;
  };
  if (!in) return cannot_read();
  std::string text;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    text.append(buf, n);
    if (text.size() > MAX_KEY_FILE_BYTES) return OptionTable::quoted(path) + ": too large";
  }
  if (std::ferror(in.get())) return cannot_read();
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
  return std::nullopt;
}

// The key scripts, in order, as key events of the run.
OptionTable::Refusal parse_keys(const std::vector<KeyScript>& scripts,
                                std::vector<frontend::KeyEvent>& keys) {
  for (const KeyScript& given : scripts) {
    std::string script = given.text;
    if (given.from_file) {
      if (auto no = read_key_file(given.text, script)) return no;
    }
    std::string bad;
    if (!frontend::parse_key_script(script, keys, bad)) {
      return OptionTable::bad("bad word in key script:", bad);
    }
  }
  return std::nullopt;
}

// --from and --to belong to --video, and a run has frames 0 to the one before its frame limit at
// most (there it is stopped); frames after its end show the screen as it was left, so the video
// ends there at the latest.
OptionTable::Refusal check_video_range(const VideoRequest& video, std::uint64_t max_frames) {
  if (video.path.empty() && (video.from != 0 || video.to)) {
    return OptionTable::bad("--from and --to belong to --video, which is missing:",
                            video.to ? "--to" : "--from");
  }
  for (const auto& [name, frame] :
       {std::pair{"--from", std::optional(video.from)}, std::pair{"--to", video.to}}) {
    if (frame && *frame >= max_frames) {
      return std::string(name) + " " + std::to_string(*frame) + " is not before the frame limit " +
             std::to_string(max_frames) + " (--max-frames): the run never reaches it";
    }
  }
  return std::nullopt;
}

// An output that is one of the files read would destroy it.
OptionTable::Refusal check_outputs_are_not_inputs(const Request& request) {
  std::vector<std::string> inputs = request.open_paths;
  for (const KeyScript& k : request.keys) {
    if (k.from_file) inputs.push_back(k.text);
  }
  std::vector<std::string> outputs;
  if (!request.trace_path.empty()) outputs.push_back(request.trace_path);
  if (!request.video.path.empty()) outputs.push_back(request.video.path);
  for (const FrameOutput& o : request.frame_outputs) outputs.push_back(o.path);
  if (const auto same = frontend::output_is_an_input(outputs, inputs)) {
    std::string line = "cannot write ";
    line += OptionTable::quoted(same->output);
    line += same->in_folder ? ": it is a file of the input folder " : ": it is the input file ";
    line += OptionTable::quoted(same->input);
    return line;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> set_up(Request& request, Run& run) {
  frontend::SessionOptions& session = run.session;
  session.max_frames = request.max_frames;
  session.program_args = request.program_args;
  for (const FrameOutput& o : request.frame_outputs) session.picture_frames.push_back(o.frame);
  if (auto no = parse_keys(request.keys, session.keys)) return refuse(*no);
  if (auto no = check_video_range(request.video, request.max_frames)) return refuse(*no);
  if (auto no = check_outputs_are_not_inputs(request)) return refuse(*no);

  // Every file is read and converted before the PC starts: a refused one draws nothing.
  std::string refusal;
  run.files = frontend::open_files({request.open_paths.begin(), request.open_paths.end()},
                                   "quillmoor-capture", refusal, request.file_options);
  if (!run.files) return std::fprintf(stderr, "%s\n", refusal.c_str()), EXIT_USAGE;
  session.files = run.files.get();  // none: the menu
  if (!request.trace_path.empty()) {
    frontend::OutputError error;
    run.trace = TraceOutput::open(request.trace_path, error);
    if (!run.trace) {
      report_write_error(request.trace_path, error.reason());
      return EXIT_USAGE;
    }
    session.trace = run.trace->sink();
  }
  if (!request.video.path.empty()) {
    request.video.scale = request.scale;
    request.video.progress = ::isatty(STDERR_FILENO) == 1;
    std::string error;
    run.recording = VideoRecording::start(request.video, session, error);
    if (!run.recording) return refuse(art::printable(error));
  }
  return std::nullopt;
}

}  // namespace capture

// quillmoor-capture's command line: what a run is asked for, in the words it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/recording.h"
#include "common/opened_files.h"

namespace capture {

// Frame N's screen dump or PNG.
struct FrameOutput {
  enum class Kind { screen, png };
  Kind kind;
  std::uint64_t frame;
  std::string path;
};

// A key script given on the command line, or the file to read one from.
struct KeyScript {
  bool from_file;
  std::string text;  // the script, or the file's path
};

struct Request {
  std::vector<KeyScript> keys;  // in order: each starts at frame 0, after the ones before
  std::string trace_path;
  std::vector<FrameOutput> frame_outputs;
  int scale = 0;  // not given: 1 for PNGs, the format's own for a video
  VideoRequest video;
  std::uint64_t max_frames = 100000;
  std::vector<std::string> open_paths;
  frontend::FileOptions file_options;     // how the --open files are read (--columns)
  std::vector<std::string> program_args;  // after "--"
};

// Parses the words. Nothing: run. A status: exit with it (--help and --version printed, or one
// line on standard error for a word that is refused).
std::optional<int> parse_command_line(int argc, const char* const* argv, Request& request);

}  // namespace capture

// Runs the real program on a fresh PC with the virtual clock: a key script in, the trace and the
// pictures of chosen frames out. The capture tool is this runner as a command; the web page's test
// mode, the tests and the benchmarks use it in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace frontend {

class OpenedFiles;

// One device event as the trace reports it.
struct TraceEvent {
  std::uint64_t frame;
  std::string name;
  std::string values;
};

// Keeps every trace event, and its line "<frame> <event> <values>" as the capture tool writes it.
class TraceRecorder : public pc::TraceSink {
 public:
  void event(std::uint64_t frame, std::string_view name, std::string_view values) override;
  const std::vector<TraceEvent>& events() const { return events_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Index of the first line at or after `from` that ends with `event_and_values` (frame not
  // compared), or -1.
  int find(std::string_view event_and_values, int from = 0) const;

 private:
  std::vector<TraceEvent> events_;
  std::vector<std::string> lines_;
};

// Writes trace lines to a stream, buffered.
class FileTrace : public pc::TraceSink {
 public:
  explicit FileTrace(std::FILE* out);
  void event(std::uint64_t frame, std::string_view name, std::string_view values) override;

 private:
  std::FILE* out_;
};

// A keyboard byte at a machine time.
struct KeyEvent {
  pc::Ticks when;
  std::uint8_t byte;
};

// Parses a key script: comma-separated steps `press KEY`, `release KEY`, `tap KEY` (press, one
// frame, release), `wait N` (N frames), `byte 0xNN`. Every step acts in the middle of the current
// frame, which starts at 0; steps with no wait between them act at the same moment, in order.
// On a bad script (also one whose time runs past pc::LAST_FRAME) returns false and puts the
// offending word in `bad_word`.
bool parse_key_script(std::string_view script, std::vector<KeyEvent>& events,
                      std::string& bad_word);

// The shortest run of cursor-key names (left, right, up, down) that moves the menu's bar from
// entry 0 to `entry` along the catalogue's neighbours, for building key scripts.
std::vector<const char*> menu_keys_to(int entry);

struct SessionOptions {
  std::vector<KeyEvent> keys;
  std::vector<std::uint64_t> picture_frames;  // frames whose pictures are kept
  std::uint64_t max_frames = 100000;
  pc::TraceSink* trace = nullptr;
  std::vector<std::string> program_args;  // argv[1...] of the program
  // Files opened for the program's file list; none runs the menu.
  const frontend::OpenedFiles* files = nullptr;
  pc::VgaPowerOn power_on{};
  std::FILE* program_stdout = stdout;
  // Called with every frame's snapshot, on top of picture_frames (for checks that watch a run).
  std::function<void(const pc::Snapshot&)> every_frame;
};

struct SessionResult {
  int status = 0;           // the program's exit status, when it ended
  bool stopped = false;     // still running at max_frames
  std::uint64_t end_frame;  // the frame in which the program ended or was stopped
  std::map<std::uint64_t, pc::Snapshot> pictures;  // the frames asked for that were reached
  pc::Snapshot final_picture;                      // the screen as the program left it
};

SessionResult run_session(const SessionOptions& options);

// The snapshot of `frame` from a finished session: the frame's own if the run reached it,
// else the screen as the program left it.
const pc::Snapshot& picture_of(const SessionResult& result, std::uint64_t frame);

}  // namespace frontend

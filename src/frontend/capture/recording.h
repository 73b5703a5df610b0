// The capture tool's --video: the frames of a run, from one frame to another or to its end, as a
// video file. The run is rehearsed once first (the virtual clock makes that quick and exact), so
// the total and the colours of the frames are known before the first is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/virtual_run.h"

namespace capture {

struct VideoRequest {
  std::string path;
  std::uint64_t from = 0;
  std::optional<std::uint64_t> to;  // the last frame; unset: the frame in which the run ends
  int scale = 0;          // 1: 720x400, 2: 1440x1080; 0: 2 for .mp4 and .webm, 1 for .apng and .gif
  bool progress = false;  // a progress line on stderr
};

class VideoRecording {
 public:
  // Checks the request, rehearses the run and opens the file; then hooks the recording into
  // `options` for the real run. nullptr and `error` (one line) on failure.
  static std::unique_ptr<VideoRecording> start(const VideoRequest& request,
                                               frontend::SessionOptions& options,
                                               std::string& error);
  ~VideoRecording();

  // After the run: frames past its end show the screen as the program left it; then the file is
  // finished and put in place.
  bool finish(const frontend::SessionResult& result, std::string& error);

  struct State;

 private:
  explicit VideoRecording(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace capture

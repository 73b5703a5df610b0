// From what quillmoor-capture is asked for to a run ready to start: the key scripts read and
// parsed, the frame range checked, outputs that are inputs refused, the files opened, the trace
// and the video begun. Everything that can be refused is, before the program runs.
#pragma once

#include <memory>
#include <optional>

#include "capture/command_line.h"
#include "capture/outputs.h"
#include "capture/recording.h"
#include "common/opened_files.h"
#include "common/virtual_run.h"

namespace capture {

struct Run {
  frontend::SessionOptions session;
  std::unique_ptr<frontend::OpenedFiles> files;
  std::unique_ptr<TraceOutput> trace;
  std::unique_ptr<VideoRecording> recording;
};

// Fills `run` from `request`. Nothing: start it. A status: exit with it (2), its reason printed
// in one line.
std::optional<int> set_up(Request& request, Run& run);

}  // namespace capture

// What a capture run writes besides the program's own output: the trace as the run goes, and the
// screen dumps and PNGs of the frames asked for once it has ended; each whole or not at all
// (common/output_file.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "capture/command_line.h"
#include "common/output_file.h"
#include "common/virtual_run.h"

namespace capture {

// An output that could not be written: one line on standard error with the reason.
void report_write_error(const std::string& path, const std::string& reason);

// The trace, written as the run goes into a file that takes the output's place at the end.
class TraceOutput {
 public:
  static std::unique_ptr<TraceOutput> open(const std::string& path, frontend::OutputError& error);
  ~TraceOutput();
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;
  pc::TraceSink* sink() { return &trace_; }

  // The last lines are still buffered: only closing says whether they reached the file.
  bool finish(frontend::OutputError& error);

 private:
  TraceOutput(frontend::OutputFile file, std::FILE* stream);
  frontend::OutputFile file_;
  std::FILE* stream_;
  frontend::FileTrace trace_;
};

// Writes every screen dump and PNG of a finished run; frames a stopped run did not reach are
// reported and left out. Returns how many could not be written (each reported).
int write_frame_outputs(const std::vector<FrameOutput>& outputs, int scale,
                        const frontend::SessionResult& result);

}  // namespace capture

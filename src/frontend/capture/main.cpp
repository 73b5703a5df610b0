// quillmoor-capture: the program on a fresh PC with the virtual clock, headless. Key scripts in;
// device trace and screen dumps out; the program's standard output and exit status pass through.
//
// Three steps: the command line to a request (command_line), the request to a run ready to start
// with everything that can be refused refused (setup), then the run and its outputs (outputs).
#include <cstdio>
#include <string>

#include "art/printable.h"
#include "capture/command_line.h"
#include "capture/outputs.h"
#include "capture/setup.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_STOPPED = 3;

}  // namespace

int main(int argc, char** argv) {
  capture::Request request;
  if (const auto status = capture::parse_command_line(argc, argv, request)) return *status;
  capture::Run run;
  if (const auto status = capture::set_up(request, run)) return *status;

  const frontend::SessionResult result = frontend::run_session(run.session);

  int failed_writes = capture::write_frame_outputs(request.frame_outputs, request.scale, result);
  if (frontend::OutputError error; run.trace && !run.trace->finish(error)) {
    capture::report_write_error(request.trace_path, error.reason());
    ++failed_writes;
  }
  if (std::string error; run.recording && !run.recording->finish(result, error)) {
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

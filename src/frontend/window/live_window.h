// The window front end's run: the program on its CPU thread in real time, its frames shown in the
// window, the host keyboard turned into PC key presses.
#pragma once

#include <chrono>
#include <string>

#include "window/screen.h"

namespace window {

struct Options {
  // When set, a record of every frame shown (frame number, when it was taken, drawn and shown)
  // is written there at the end, for measuring the timing.
  std::string frame_log;
  // When main began, for the log.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Runs the program to its end and returns the process's exit status.
int run_live(Screen& screen, const Options& options);

}  // namespace window

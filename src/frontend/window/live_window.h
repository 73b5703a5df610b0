// The window front end's run: the program on its CPU thread in real time, its frames shown in the
// window, the host keyboard turned into PC key presses.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "window/picture_window.h"

namespace window {

// When a step of starting up was done, for the frame log.
struct StartStep {
  const char* name;
  std::chrono::steady_clock::time_point done;
};

struct Options {
  // When set, a record of every frame shown (frame number, when it was taken, drawn and shown)
  // is written there at the end, for measuring the timing.
  std::string frame_log;
  // When main began, for the log.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::vector<StartStep> start_steps;
  void note(const char* step) { start_steps.push_back({step, std::chrono::steady_clock::now()}); }
};

// Runs the program to its end and returns the process's exit status.
int run_live(PictureWindow& screen, Options& options);

}  // namespace window

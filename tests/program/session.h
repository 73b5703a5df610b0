// Runs the program on the virtual clock for a test and reads what it left: the device trace, the
// pictures of chosen frames, and helpers that say what a picture shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/virtual_run.h"
#include "content/content.h"
#include "pc/snapshot.h"

namespace testing_support {

using TraceLine = frontend::TraceEvent;

struct Run {
  frontend::SessionResult result;
  std::vector<TraceLine> trace;

  const pc::Snapshot& picture(std::uint64_t frame) const {
    return frontend::picture_of(result, frame);
  }
  // The trace lines of one kind ("dac", "rowscan", ...), in order.
  std::vector<TraceLine> lines(std::string_view name) const;
  // The frames in which palette entry 2 was written, with the colour written.
  struct Colour {
    std::uint64_t frame;
    int r, g, b;
  };
  std::vector<Colour> colour2_writes() const;
};

// Runs the program with a key script (see frontend::parse_key_script), keeping the pictures of
// every frame from 0 to `keep_frames` - 1. Fails the test on a bad script.
Run run_program(std::string_view script, std::uint64_t keep_frames = 0,
                std::uint64_t max_frames = 20000);

// The cell (character, attribute) at column c, row r of a picture.
struct ShownCell {
  std::uint8_t ch, attr;
};
ShownCell cell_at(const pc::Snapshot& picture, int col, int row);

// The entry whose whole bar is painted with the selection attribute while no other cell of the
// screen has it; -1 if the screen shows no single bar.
int bar_entry(const pc::Snapshot& picture);

// The menu image on rows 0-24, up to the attributes of the bar cells (the bar and the labels
// painted back to normal).
bool shows_menu(const pc::Snapshot& picture);

// Display rows screen_row.. hold `count` image rows starting at image row `first`.
bool shows_rows(const pc::Snapshot& picture, const quillmoor::Cell* image, int first, int count,
                int screen_row = 0);

// Display rows from..24 are blank cells (character 0x20) of attribute `attr`.
bool blank_rows(const pc::Snapshot& picture, int from, std::uint8_t attr = 0x07);

inline bool colour2_is(const pc::Snapshot& picture, int r, int g, int b) {
  return picture.colours[2] == pc::Rgb6{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}

}  // namespace testing_support

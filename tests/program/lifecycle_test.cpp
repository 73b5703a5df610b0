// Start-up and shutdown of the whole program on the virtual clock, seen through the device trace,
// the screen and standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/virtual_run.h"
#include "pc/keyboard.h"

namespace {

struct Outcome {
  frontend::TraceRecorder trace;
  frontend::SessionResult result;
  std::string output;
};

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  return s;
}

Outcome run(const std::string& keys, frontend::SessionOptions options = {}) {
  Outcome r;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  std::FILE* out = std::tmpfile();
  options.program_stdout = out;
  options.trace = &r.trace;
  if (options.max_frames == 100000) options.max_frames = 20000;
  r.result = frontend::run_session(options);
  r.output = read_all(out);
  std::fclose(out);
  return r;
}

// The lines' positions in the trace, in the order given; each must follow the one before.
void expect_in_order(const frontend::TraceRecorder& trace,
                     std::initializer_list<const char*> events) {
  int at = 0;
  for (const char* e : events) {
    const int found = trace.find(e, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << e;
    at = found + 1;
  }
}

TEST(Lifecycle, EscRunsTheShutdownInOrderAndSignsOff) {
  const Outcome r = run("wait 5, press esc, wait 3, release esc");
  ASSERT_FALSE(r.result.stopped);
  EXPECT_EQ(r.result.status, 0);
  EXPECT_EQ(r.output, "quillmoor 1997\n\n");
  ASSERT_FALSE(r.trace.lines().empty());
  EXPECT_EQ(r.trace.lines().front(), "0 vector 9 program");
  EXPECT_EQ(r.trace.find("mode 3"), r.trace.find("mode 3", r.trace.find("clear 7 0 0 24 79")))
      << "no mode set at start when the screen is already in mode 3 with 25 rows";
  expect_in_order(r.trace, {"vector 9 program", "cursor 7 0", "clear 7 0 0 24 79", "cursor 6 7",
                            "mode 3", "vector 9 previous", "exit 0"});
  EXPECT_EQ(r.trace.lines().back(), "8 exit 0") << "ends in the frame Esc is released";
}

TEST(Lifecycle, ArgumentsChangeNothing) {
  frontend::SessionOptions with_args;
  with_args.program_args = {"--help", "/etc/passwd", "-x"};
  const Outcome a = run("wait 5, press esc, wait 3, release esc");
  const Outcome b = run("wait 5, press esc, wait 3, release esc", with_args);
  EXPECT_EQ(a.trace.lines(), b.trace.lines());
  EXPECT_EQ(a.output, b.output);
}

TEST(Lifecycle, StartedInAnotherModeSetsMode3First) {
  for (const auto& [mode, rows] : {std::pair<int, int>{0x13, 25}, {7, 25}, {3, 50}, {3, 43}}) {
    frontend::SessionOptions options;
    options.power_on.mode = std::uint8_t(mode);
    options.power_on.rows = std::uint8_t(rows);
    const Outcome r = run("press esc, wait 1, release esc", options);
    expect_in_order(r.trace, {"vector 9 program", "mode 3", "cursor 7 0", "clear 7 0 0 24 79",
                              "mode 3", "vector 9 previous"});
    EXPECT_EQ(r.result.final_picture.text_mode, true);
    EXPECT_EQ(r.output, "quillmoor 1997\n\n");
  }
}

TEST(Lifecycle, StartedInMode3TheScreenKeepsItsContentsUntilDrawnOver) {
  frontend::SessionOptions options;
  options.power_on.screen.emplace();
  options.power_on.screen->fill('Q');
  options.picture_frames = {0};
  const Outcome r = run("wait 2, press esc, wait 1, release esc", options);
  EXPECT_EQ(frontend::picture_of(r.result, 0).cells[4158], 'Q');
}

TEST(Lifecycle, AtExitTheDisplayIsMode3WithDefaultsAndTheUnderlineCursor) {
  const Outcome r = run("wait 2, press esc, wait 1, release esc");
  const pc::Snapshot& s = r.result.final_picture;
  EXPECT_TRUE(s.text_mode);
  EXPECT_EQ(s.colours[2], (pc::Rgb6{0, 42, 0}));
  EXPECT_EQ(s.row_scan, 0);
  EXPECT_EQ(s.pan, 8);
  EXPECT_LE(s.cursor_start, s.cursor_end);
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    ASSERT_EQ(s.cells[i], 0x20);
    ASSERT_EQ(s.cells[i + 1], 0x07);
  }
}

TEST(Lifecycle, EscHeldDownShutsDownOnlyOnRelease) {
  const Outcome r = run("press esc, wait 300, release esc");
  EXPECT_EQ(r.trace.lines().back(), "300 exit 0");
  EXPECT_LT(r.trace.find("vector 9 previous"), int(r.trace.lines().size()));
  EXPECT_EQ(r.trace.find("clear 7 0 0 24 79") >= 0, true);
  EXPECT_EQ(r.trace.lines()[std::size_t(r.trace.find("clear 7 0 0 24 79"))].substr(0, 4), "300 ");
}

TEST(Lifecycle, OutputErrorMakesExitStatus1) {
  frontend::SessionOptions options;
  std::string bad;
  ASSERT_TRUE(frontend::parse_key_script("press esc, wait 1, release esc", options.keys, bad));
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  options.program_stdout = full;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(full);
  EXPECT_EQ(result.status, 1);
}

TEST(KeyScript, StepsActInTheMiddleOfTheirFrame) {
  std::vector<frontend::KeyEvent> events;
  std::string bad;
  ASSERT_TRUE(frontend::parse_key_script(
      " press grey-up ,wait 2, tap esc, byte 0x9c, release kp-enter", events, bad));
  const std::vector<std::pair<std::uint64_t, std::uint8_t>> want = {
      {0, 0xE0}, {0, 0x48}, {2, 0x01}, {3, 0x81}, {3, 0x9C}, {3, 0xE0}, {3, 0x9C}};
  ASSERT_EQ(events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events[i].when, pc::mid_frame(want[i].first)) << i;
    EXPECT_EQ(events[i].byte, want[i].second) << i;
  }
}

TEST(KeyScript, BadWordsAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"press escape", "escape"}, {"wait x", "x"},         {"byte 0x1ff", "0x1ff"},
      {"byte 12", "12"},          {"jump 3", "jump"},      {"press", "press"},
      {"wait 1,", ","},           {"tap up down", "down"}, {"wait -1", "-1"},
  };
  for (const auto& [script, word] : cases) {
    std::vector<frontend::KeyEvent> events;
    std::string bad;
    EXPECT_FALSE(frontend::parse_key_script(script, events, bad)) << script;
    EXPECT_EQ(bad, word) << script;
  }
}

}  // namespace

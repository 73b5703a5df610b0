// Golden pictures of opened files: the file list with its SAUCE panel, a list longer than the
// screen, and a page in iCE colours, as the VGA draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/harness.h"
#include "common/opened_files.h"
#include "golden.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

const std::string kFixtures = QUILLMOOR_FILE_FIXTURES;

render::Picture frame_of(const std::vector<std::string>& paths, const std::string& keys,
                         std::uint64_t frame) {
  const frontend::OpenedFiles files(paths);
  capture::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(capture::parse_key_script(keys, options.keys, bad)) << bad;
  options.files = &files;
  options.picture_frames = {frame};
  options.max_frames = frame + 1;
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const capture::SessionResult result = capture::run_session(options);
  std::fclose(devnull);
  return render::Rasterizer(render::console_font()).draw(capture::picture_of(result, frame));
}

TEST(FilesGolden, TheListWithItsSaucePanel) {
  const std::vector<std::string> paths = {kFixtures + "/sauced.ans", kFixtures + "/plain.txt",
                                          kFixtures + "/ice.ans"};
  EXPECT_TRUE(golden::matches(frame_of(paths, "", 30), "files-list-sauce"));
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap down", 30), "files-list-no-sauce"));
}

TEST(FilesGolden, AListLongerThanTheScreenScrolls) {
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) paths.push_back(kFixtures + (i % 2 ? "/ice.ans" : "/sauced.ans"));
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap end", 30), "files-list-scrolled"));
}

TEST(FilesGolden, APageInIceColours) {
  EXPECT_TRUE(golden::matches(frame_of({kFixtures + "/ice.ans"}, "wait 5, tap enter", 30),
                              "files-page-ice"));
}

}  // namespace

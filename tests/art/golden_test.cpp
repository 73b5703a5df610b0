// Golden pictures of opened files: the file list with its SAUCE panel, a list longer than the
// screen, and a page in iCE colours, as the VGA draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "golden.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

const std::string FIXTURES = QUILLMOOR_FIXTURES;

render::Picture frame_of(const std::vector<frontend::FileSource>& paths, const std::string& keys,
                         std::uint64_t frame) {
  const frontend::OpenedFiles files(paths);
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  options.files = &files;
  options.picture_frames = {frame};
  options.max_frames = frame + 1;
  std::FILE* devnull = std::fopen("/dev/null", "w");
  options.program_stdout = devnull;
  const frontend::SessionResult result = frontend::run_session(options);
  std::fclose(devnull);
  return render::Rasterizer(render::console_font()).draw(frontend::picture_of(result, frame));
}

TEST(FilesGolden, TheListWithItsSaucePanel) {
  const std::vector<frontend::FileSource> paths = {FIXTURES + "/sauced.ans",
                                                   FIXTURES + "/plain.txt", FIXTURES + "/ice.ans"};
  EXPECT_TRUE(golden::matches(frame_of(paths, "", 30), "files-list-sauce"));
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap down", 30), "files-list-no-sauce"));
}

TEST(FilesGolden, AListLongerThanTheScreenScrolls) {
  std::vector<frontend::FileSource> paths;
  for (int i = 0; i < 16; ++i) paths.push_back(FIXTURES + (i % 2 ? "/ice.ans" : "/sauced.ans"));
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap end", 30), "files-list-scrolled"));
}

TEST(FilesGolden, APageInIceColours) {
  EXPECT_TRUE(golden::matches(frame_of({FIXTURES + "/ice.ans"}, "wait 5, tap enter", 30),
                              "files-page-ice"));
}

}  // namespace

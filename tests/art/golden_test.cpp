// Golden pictures of opened files: the file list with its SAUCE panel, a list longer than the
// screen, a page in iCE colours, a folder, a pack and the page of a whole SAUCE record, as the
// VGA draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "golden.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

const std::string FIXTURES = QUILLMOOR_FIXTURES;
const std::string COLLECTIONS = QUILLMOOR_COLLECTIONS;

// Paths relative to a folder, so that the pictures that show them hold no path of this machine's.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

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
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap end", 30), "files-list-sauce"));
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap down", 30), "files-list-no-sauce"));
}

TEST(FilesGolden, AListLongerThanTheScreenScrolls) {
  const InFolder here(FIXTURES);
  std::vector<frontend::FileSource> paths;
  for (int i = 0; i < 16; ++i)
    paths.push_back(i % 2 ? "../fixtures/ice.ans" : "../fixtures/sauced.ans");
  EXPECT_TRUE(golden::matches(frame_of(paths, "wait 5, tap end", 30), "files-list-scrolled"));
}

// A folder with its description, sub-folders, a pack and a file that is no picture; the same
// folder's pack gone into; the whole SAUCE record of a piece with many comments.
TEST(FilesGolden, AFolderAPackAndTheWholeRecord) {
  const InFolder here(COLLECTIONS);
  EXPECT_TRUE(golden::matches(frame_of({"folder"}, "wait 5, tap pgdn", 30), "files-folder"));
  EXPECT_TRUE(golden::matches(frame_of({"folder"},
                                       "wait 5, tap down, wait 10, tap down, wait 10, "
                                       "tap enter, wait 20, tap down, wait 10, tap down",
                                       60),
                              "files-pack"));
  EXPECT_TRUE(golden::matches(frame_of({"folder/art/dusk.ans"}, "wait 5, tap tab", 30),
                              "files-sauce-page"));
}

TEST(FilesGolden, APageInIceColours) {
  EXPECT_TRUE(golden::matches(frame_of({FIXTURES + "/ice.ans"}, "wait 5, tap enter", 30),
                              "files-page-ice"));
}

}  // namespace

// Debian's ansilove as the oracle for opened files, as for the pack's sources: it renders each
// messy fixture and the .bin of the cells the lenient reading makes of it; the pixels of the rows
// both show must agree, and the .bin's further rows must be black.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/open_file.h"
#include "support/png_decode.h"
#include "support/process.h"

namespace art {
namespace {

namespace fs = std::filesystem;

using support::decode_png;
using support::Picture;

TEST(OpenedFilesOracle, CellsRenderAsAnsiloveRendersTheFile) {
  if (access("/usr/bin/ansilove", X_OK) != 0) GTEST_SKIP() << "ansilove is not installed";
  const fs::path dir =
      fs::temp_directory_path() / ("quillmoor-files-oracle-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(QUILLMOOR_FILE_FIXTURES)) {
    if (entry.path().extension() != ".ans") continue;
    SCOPED_TRACE(entry.path().string());
    const OpenedFile f = open_file(entry.path().string());
    const fs::path bin = dir / (entry.path().stem().string() + ".bin");
    const std::vector<std::uint8_t> cells = f.image.to_bin();
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(cells.data()), std::streamsize(cells.size()));
    const fs::path from_ans = dir / "ans.png", from_bin = dir / "bin.png";
    std::vector<std::string> base = {"/usr/bin/ansilove", "-q", "-b", "9"};
    if (f.ice) base.push_back("-i");
    auto render = [&](std::vector<std::string> extra, const fs::path& in, const fs::path& out) {
      std::vector<std::string> args = base;
      args.insert(args.end(), extra.begin(), extra.end());
      args.insert(args.end(), {"-o", out.string(), in.string()});
      const support::ProcessResult r = support::run_process(args);
      ASSERT_EQ(r.status, 0) << r.err;
    };
    render({}, entry.path(), from_ans);
    render({"-c", "80"}, bin, from_bin);
    std::string error;
    const Picture a = decode_png(from_ans, error), b = decode_png(from_bin, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(a.width, 720);
    ASSERT_EQ(b.width, 720);
    ASSERT_EQ(b.height, f.image.rows() * 16);
    ASSERT_LE(a.height, b.height);
    long differing = 0, first = -1;
    for (std::size_t i = 0; i < b.rgba.size(); ++i) {
      const std::uint8_t want = i < a.rgba.size() ? a.rgba[i] : (i % 4 == 3 ? 255 : 0);
      if (b.rgba[i] != want && differing++ == 0) first = long(i / 4);
    }
    EXPECT_EQ(differing, 0) << "first at cell column " << first % 720 / 9 << ", row "
                            << first / 720 / 16;
    ++checked;
  }
  fs::remove_all(dir);
  EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace art

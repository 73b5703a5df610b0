// quillmoor-art png against the screen: every image of the pack, whole, is pixel for pixel what
// quillmoor-capture --png shows of it, at every scroll position the capture reaches; the fixtures
// likewise against the rasterizer drawing them on a freshly set-up VGA; the format fixtures
// compared with ansilove, opened from the file list, against their first screenful.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "common/virtual_run.h"
#include "content/content.h"
#include "fixtures.h"
#include "pack/pack.h"
#include "pc/trace.h"
#include "pc/vga.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "support/png_decode.h"
#include "support/process.h"
#include "support/snapshot.h"
#include "test_util.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using render::Picture;

const std::string ART = QUILLMOOR_ART_TOOL;
const std::string CAPTURE = QUILLMOOR_CAPTURE;
constexpr int LINE = render::GLYPH_ROWS;  // pixel lines a text row

class WholePng : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillmoor-png-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  Picture read(const std::string& file) const {
    std::string error;
    const std::optional<Picture> p = support::read_png(file, error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Picture();
  }

  // The whole image through quillmoor-art png.
  Picture art_png(const fs::path& source, bool aspect) const {
    const std::string out = path(source.stem().string() + (aspect ? "-aspect.png" : ".png"));
    std::vector<std::string> argv = {ART, "png", source.string(), out};
    if (aspect) argv.push_back("--aspect");
    const support::ProcessResult r = support::run_process(argv);
    EXPECT_EQ(r.status, 0) << r.err;
    return read(out);
  }

  fs::path dir_;
};

// Rows [y, y + count) of `a` against rows [ty, ty + count) of `b`, outside the cells of `mask`
// (text cells: column, row, width); the first line that differs, or -1.
struct CellMask {
  int col = 0, row = -1, width = 0;
};
int first_difference(const Picture& a, int y, const Picture& b, int ty, int count,
                     CellMask mask = {}, int x_scale = 1, double y_scale = 1) {
  if (a.width != b.width) return 0;
  for (int i = 0; i < count; ++i) {
    for (int x = 0; x < a.width; ++x) {
      const int cell_col = x / (9 * x_scale);
      const int cell_row = int((y + i) / (LINE * y_scale));
      if (cell_row == mask.row && cell_col >= mask.col && cell_col < mask.col + mask.width) {
        continue;
      }
      if (a.at(x, y + i) != b.at(x, ty + i)) return y + i;
    }
  }
  return -1;
}

// The image line at the top of `screen`: the scroll position, a multiple of 8, at which the
// lines of the screen are the whole image's; -1 if there is none. The viewer keeps 25 image rows
// in display memory, so half a row into a row the bottom 8 lines show display row 25, blank.
int scroll_position(const Picture& screen, const Picture& whole) {
  for (int top = 0; top + render::VGA_HEIGHT <= whole.height; top += LINE / 2) {
    const int lines = render::VGA_HEIGHT - top % LINE;
    if (first_difference(screen, 0, whole, top, lines) < 0) return top;
  }
  return -1;
}

// The program starts up in its first frames; the keys wait for the menu.
std::string keys_to_open(int record) {
  std::string keys = "wait 10, ";
  for (const char* k : frontend::menu_keys_to(record))
    keys += std::string("tap ") + k + ", wait 10, ";
  return keys + "tap enter, wait 20";
}

std::uint64_t frames_of(int record) {
  return 10 + 11 * frontend::menu_keys_to(record).size() + 21;
}

constexpr char QUIT[] = ", press esc, wait 3, release esc, wait 10, press esc, wait 3, release esc";

TEST_F(WholePng, EveryPageAgreesWithTheScreenAtEveryScrollPosition) {
  for (const pack::PackImage& image : pack::IMAGES) {
    if (image.record < 0) continue;
    SCOPED_TRACE(std::string(image.stem));
    const fs::path source = fs::path(QUILLMOOR_CONTENT_DIR) / (std::string(image.stem) + ".ans");
    const Picture whole = art_png(source, false);
    ASSERT_EQ(whole.height, image.rows_stored * LINE);

    // The top as the page opens; for a scrolled page also a moment into a held Down and the
    // bottom after End.
    const std::uint64_t top = frames_of(image.record);
    const bool scrolled = image.rows_shown > pc::TEXT_ROWS;
    std::string keys = keys_to_open(image.record);
    std::vector<std::string> argv = {CAPTURE, "--png", std::to_string(top) + ":" + path("top.png")};
    if (scrolled) {
      // Down held for half the way: a whole-row or a half-row position, as the rows fall.
      const int held = image.rows_shown - pc::TEXT_ROWS;
      keys += ", press down, wait " + std::to_string(held) +
              ", release down, wait 5, press end, wait 3, release end, wait 600";
      argv.insert(
          argv.end(),
          {"--png", std::to_string(top + std::uint64_t(held)) + ":" + path("middle.png"), "--png",
           std::to_string(top + std::uint64_t(held) + 600) + ":" + path("bottom.png")});
    }
    argv.insert(argv.end(), {"--keys", keys + QUIT});
    const support::ProcessResult r = support::run_process(argv);
    ASSERT_EQ(r.status, 0) << r.err;

    const Picture screen = read(path("top.png"));
    const int rows = std::min<int>(image.rows_shown, pc::TEXT_ROWS);
    EXPECT_EQ(first_difference(screen, 0, whole, 0, rows * LINE), -1);
    if (scrolled) {
      const int middle = scroll_position(read(path("middle.png")), whole);
      EXPECT_GT(middle, 0);
      EXPECT_LT(middle, (image.rows_shown - pc::TEXT_ROWS) * LINE);
      EXPECT_EQ(scroll_position(read(path("bottom.png")), whole),
                (image.rows_shown - pc::TEXT_ROWS) * LINE);
    }
  }
}

TEST_F(WholePng, AHalfRowScrollPositionAgreesToo) {
  // One frame of Down moves the tutorial by half a row: the screen then starts mid-row and shows
  // the 26th row's top half at the bottom, through the preset row scan.
  const int record = 2;
  const Picture whole = art_png(fs::path(QUILLMOOR_CONTENT_DIR) / "tutorial.ans", false);
  const std::uint64_t frame = frames_of(record) + 1;
  const support::ProcessResult r =
      support::run_process({CAPTURE, "--png", std::to_string(frame) + ":" + path("half.png"),
                            "--keys", keys_to_open(record) + ", tap down, wait 5" + QUIT});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(scroll_position(read(path("half.png")), whole), LINE / 2);
}

TEST_F(WholePng, TheMenuAgreesOutsideTheSelectionBar) {
  const fs::path source = fs::path(QUILLMOOR_CONTENT_DIR) / "menu.ans";
  const quillmoor::PageEntry& bar = quillmoor::page_table[0];
  const CellMask mask{bar.col, bar.row, bar.width};
  const std::string keys = std::string("wait 30") + QUIT;
  ASSERT_EQ(
      support::run_process({CAPTURE, "--png", "30:" + path("menu.png"), "--keys", keys}).status, 0);
  ASSERT_EQ(support::run_process(
                {CAPTURE, "--png", "30:" + path("menu-aspect.png"), "--scale", "2", "--keys", keys})
                .status,
            0);
  EXPECT_EQ(first_difference(read(path("menu.png")), 0, art_png(source, false), 0,
                             render::VGA_HEIGHT, mask),
            -1);
  // In the 4:3 shape the last line of the screen blends the row below it into the whole image,
  // where the screen has none.
  EXPECT_EQ(first_difference(read(path("menu-aspect.png")), 0, art_png(source, true), 0, 1079, mask,
                             2, 2.7),
            -1);
}

TEST_F(WholePng, TheFourToThreeShapeAgreesWithTheScaledScreen) {
  for (const pack::PackImage& image : pack::IMAGES) {
    if (image.record < 0) continue;
    SCOPED_TRACE(std::string(image.stem));
    const fs::path source = fs::path(QUILLMOOR_CONTENT_DIR) / (std::string(image.stem) + ".ans");
    const Picture whole = art_png(source, true);
    EXPECT_EQ(whole.width, 1440);
    EXPECT_EQ(whole.height, (image.rows_stored * LINE * 27 + 5) / 10);
    const std::uint64_t top = frames_of(image.record);
    const support::ProcessResult r =
        support::run_process({CAPTURE, "--png", std::to_string(top) + ":" + path("top.png"),
                              "--scale", "2", "--keys", keys_to_open(image.record) + QUIT});
    ASSERT_EQ(r.status, 0) << r.err;
    // Up to the last line whose blend stays inside the rows the screen shows.
    const int rows = std::min<int>(image.rows_shown, pc::TEXT_ROWS);
    const int lines = std::min(whole.height, rows * LINE * 27 / 10) - 2;
    EXPECT_EQ(first_difference(read(path("top.png")), 0, whole, 0, lines), -1);
  }
}

// The fixtures cannot be opened by the program; each 25-row window of them is checked against
// the frame a VGA just set to mode 3 draws with those rows in display memory.
Picture screen_of(const std::vector<std::uint8_t>& bin, int top, bool ice) {
  return render::Rasterizer(render::console_font()).draw(support::mode3_screen(bin, top, ice));
}

TEST_F(WholePng, FixturesAgreeWithTheScreenTheyWouldMake) {
  for (const char* name : fixtures::EDITOR_FORMS) {
    const fs::path source = fixtures::committed() / name;
    SCOPED_TRACE(name);
    std::ifstream in(source, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const Conversion conv = convert(file);
    const std::vector<std::uint8_t> bin = conv.image.to_bin();
    const bool ice = conv.sauce && conv.sauce->ice_colours();
    const Picture whole = art_png(source, false);
    ASSERT_EQ(whole.height, conv.image.rows() * LINE);
    for (int top : {0, std::max(0, conv.image.rows() - pc::TEXT_ROWS)}) {
      const int rows = std::min(pc::TEXT_ROWS, conv.image.rows() - top);
      EXPECT_EQ(first_difference(screen_of(bin, top, ice), 0, whole, top * LINE, rows * LINE), -1)
          << "window at row " << top;
    }
  }
}

// Each format fixture that the oracle compares with ansilove pixel for pixel, opened from the
// file list in its own look: the first screenful (frame 12 of Enter tapped in frame 5), at the
// file's dot width, is exactly the whole image's top left.
TEST_F(WholePng, EveryFormatsFirstScreenfulIsTheWholeImagesTopLeft) {
  int compared = 0;
  for (const fixtures::Fixture& f : fixtures::all_fixtures()) {
    if (!f.has("pixels")) continue;
    SCOPED_TRACE(f.name);
    const fs::path file = fixtures::dir() / f.name;
    const Picture whole = art_png(file, false);
    const support::ProcessResult r =
        support::run_process({CAPTURE, "--open", file.string(), "--keys",
                              "wait 5, tap enter, wait 10, tap esc, wait 10, tap esc, wait 5",
                              "--png", "12:" + path("screen.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture shown = read(path("screen.png"));
    const int dots = std::stoi(f.get("dots"));
    ASSERT_EQ(shown.width, pc::TEXT_COLUMNS * dots) << "the screen at the file's dot width";
    ASSERT_EQ(shown.height, render::VGA_HEIGHT);
    const int width = std::min(whole.width, shown.width);
    const int height = std::min(whole.height, shown.height);
    std::string difference;
    for (int y = 0; y < height && difference.empty(); ++y) {
      for (int x = 0; x < width; ++x) {
        if (whole.at(x, y) != shown.at(x, y)) {
          difference = std::to_string(x) + ", " + std::to_string(y);
          break;
        }
      }
    }
    EXPECT_EQ(difference, "");
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(WholePng, IceColoursShowBrightBackgroundsElseBlinkingCharacters) {
  // Attribute 0xC7: light grey on red with bit 7 set; with iCE bit 7 makes the background bright.
  const std::string art = "\x1b[5;41;37mX";
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return fs::path(path(name));
  };
  const Picture blink = art_png(write("blink.ans", art + "\x1a" + test::sauce_record(1)), false);
  ASSERT_EQ(blink.height, LINE);
  EXPECT_EQ(blink.at(0, 0), render::rgb(0xAA, 0, 0));  // blink, in its shown phase
  const Picture bright =
      art_png(write("ice.ans", art + "\x1a" + test::sauce_record(1, 0x0D)), false);
  ASSERT_EQ(bright.height, LINE);
  EXPECT_EQ(bright.at(0, 0), render::rgb(0xFF, 0x55, 0x55));
}

TEST_F(WholePng, IsIndexedWhenTheColoursAllow) {
  const fs::path source = fs::path(QUILLMOOR_CONTENT_DIR) / "tutorial.ans";
  art_png(source, false);
  std::ifstream in(path("tutorial.png"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(int(bytes[24]), 4);  // IHDR bit depth: 4 bits a pixel
  EXPECT_EQ(int(bytes[25]), 3);  // colour type 3: palette
}

TEST_F(WholePng, BadUseAndFailedWritesSayWhyAndLeaveNothing) {
  const std::string good = (fs::path(QUILLMOOR_CONTENT_DIR) / "results.ans").string();
  // Inputs outside the folder that must stay empty.
  const fs::path inputs = fs::path(::testing::TempDir()) / "whole-png-inputs";
  fs::create_directories(inputs);
  const std::string bad = (inputs / "bad.ans").string(), input = (inputs / "in.ans").string();
  std::ofstream(bad, std::ios::binary) << "ok\r\n\x1b(B";
  std::ofstream(input, std::ios::binary) << "hello\r\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // part of the one line on stderr
  };
  const Case cases[] = {
      {{"png", good}, 2, "usage:"},
      {{"png", good, path("a.png"), "--wide"}, 2, "usage:"},
      {{"png", path("missing.ans"), path("b.png")},
       1,
       "quillmoor-art: " + path("missing.ans") + ": cannot open"},
      {{"png", good, path("no/such/dir/c.png")}, 1, "c.png"},
      // What the file holds: file:line, as check reports it.
      {{"png", bad, path("d.png")}, 1, bad + ":2: ESC 0x28 is not a CSI sequence"},
      // The input as the output: refused before anything is read or written.
      {{"png", input, input}, 2, "quillmoor-art: " + input + ": is the input file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ART};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const support::ProcessResult r = support::run_process(argv);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    ADD_FAILURE() << "left behind: " << entry.path();
  }
  EXPECT_EQ(fs::file_size(input), 7u) << "the input was written";
  fs::remove_all(inputs);
}

}  // namespace
}  // namespace art

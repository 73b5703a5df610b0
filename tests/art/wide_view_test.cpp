// Pictures that ask the text mode for more than mode 3, opened from the file list on the virtual
// clock: their look (palette, font, character height, 8 dots, iCE colours) loaded through the
// ports when the page opens and mode 3's back when it closes, register by register; the wide
// viewer's pan, traced register by register, and every frame of a long walk over wide and tall
// pictures against the whole image at the viewer's position; the panel's notes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "art/open_file.h"
#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "filelist/filelist.h"
#include "fixtures.h"
#include "list_session.h"
#include "render/console_font.h"
#include "render/rasterizer.h"
#include "render/whole_image.h"
#include "support/collect_rows.h"
#include "viewer/wide_view.h"

namespace {

namespace fs = std::filesystem;
using render::Picture;

using list_session::Folder;

std::string fixture(const std::string& name) {
  return (art::fixtures::dir() / name).string();
}

// An XBin of `width` x `height` cells with its own palette and a font of `font_height` lines
// whose glyphs differ from each other; every cell tells its row and column apart from its
// neighbours'. Non-blink: iCE colours.
std::string xbin(int width, int height, int font_height) {
  std::string out = "XBIN\x1a";
  auto le16 = [&](int v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  le16(width);
  le16(height);
  out += char(font_height);
  out += char(0x01 | 0x02 | 0x08);  // palette, font, non-blink
  for (int c = 0; c < 16; ++c) {
    out += char((c * 4 + 3) % 64);
    out += char((c * 13 + 20) % 64);
    out += char((60 - c * 3) % 64);
  }
  for (int g = 0; g < 256; ++g) {
    for (int line = 0; line < font_height; ++line) out += char((g * 29 + line * 7) ^ (g >> 3));
  }
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      out += char((r * 7 + c * 3) & 0xFF);
      out += char(((r + c) % 16) | (((r * 3 + c) % 16) << 4));
    }
  }
  return out;
}

// A .bin of `rows` rows of `columns` cells (the width given as SAUCE's binary-text file type).
std::string wide_bin(int columns, int rows) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      out += char('A' + (r + c) % 26);
      out += char(((c / 10) % 7 + 1) << 4 | (r % 15 + 1));
    }
  }
  std::string sauce = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "19970621";
  sauce += std::string(4, '\0');
  sauce += char(5);  // binary text: the file type is half the width
  sauce += char(columns / 2);
  sauce += std::string(4 + 4 + 1 + 1 + 22, '\0');
  return out + "\x1a" + sauce;
}

struct Visit {
  frontend::TraceRecorder trace;
  frontend::SessionResult result;
};

// Runs the program on `files` with `keys`; `each_frame` sees every frame's snapshot while the
// program's variables stand as they were when the frame was shown.
Visit run(const frontend::OpenedFiles& files, const std::string& keys,
          std::function<void(const pc::Snapshot&)> each_frame = {},
          std::vector<std::uint64_t> frames = {}) {
  Visit v;
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  std::FILE* out = std::fopen("/dev/null", "w");
  options.program_stdout = out;
  options.trace = &v.trace;
  options.files = &files;
  options.max_frames = 40000;
  options.picture_frames = std::move(frames);
  options.every_frame = std::move(each_frame);
  v.result = frontend::run_session(options);
  std::fclose(out);
  EXPECT_FALSE(v.result.stopped);
  EXPECT_EQ(v.result.status, 0);
  return v;
}

// The trace lines from the first line of frame `from` on, up to frame `to`, of the events named.
std::vector<std::string> lines_of(const frontend::TraceRecorder& t, std::uint64_t from,
                                  std::uint64_t to, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const frontend::TraceEvent& e : t.events()) {
    if (e.frame < from || e.frame > to) continue;
    if (std::find(names.begin(), names.end(), e.name) == names.end()) continue;
    out.push_back(std::to_string(e.frame) + " " + e.name + " " + e.values);
  }
  return out;
}

// The frame in which the first event of that name and values came.
std::uint64_t frame_of(const frontend::TraceRecorder& t, const std::string& event_and_values,
                       int from = 0) {
  const int i = t.find(event_and_values, from);
  EXPECT_GE(i, 0) << event_and_values;
  return i < 0 ? 0 : t.events()[std::size_t(i)].frame;
}

const std::vector<std::string> LOOK_EVENTS = {"clock",   "font",  "charmap",      "maxscan",
                                              "dac",     "pan",   "colourselect", "attrmode",
                                              "rowscan", "start", "offset"};

// Enter tapped in frame 5 opens the file when it is released in frame 6: the look is loaded
// then, and frame 7 is the first that shows the page.
constexpr std::uint64_t LOOK_FRAME = 6, PAGE_FRAME = 7;

TEST(PictureLook, LoadedThroughThePortsWhenThePageOpensAndMode3sBackWhenItCloses) {
  const frontend::OpenedFiles files({fixture("compressed-512.xb")});
  const Visit v = run(files, "wait 5, tap enter, wait 20, tap esc, wait 20, tap esc, wait 5", {},
                      {LOOK_FRAME, PAGE_FRAME, 40});
  std::vector<std::string> want = {"6 clock 25175000 9", "6 clock 25175000 8", "6 font 1 0 256",
                                   "6 font 2 0 256",     "6 charmap 2 1",      "6 maxscan 7"};
  // Colour n goes to the entry mode 3's palette register n picks, in the second bank of 64.
  const int entries[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  const art::OpenedFile opened = art::open_file(fixture("compressed-512.xb"), {.wide = true});
  for (int c = 0; c < 16; ++c) {
    const art::Rgb6 rgb = (*opened.palette)[std::size_t(c)];
    want.push_back("6 dac " + std::to_string(0x40 + entries[c]) + " " + std::to_string(rgb.r) +
                   " " + std::to_string(rgb.g) + " " + std::to_string(rgb.b));
  }
  want.insert(want.end(), {"6 colourselect 4", "6 attrmode 4"});
  // The wide viewer's own: colour 2 of mode 3's bank, its rows 50 x 2 cells apart, the view at
  // the top left.
  want.insert(want.end(), {"7 dac 2 0 42 0", "7 offset 50", "7 start 0", "7 start 0", "7 pan 0",
                           "7 rowscan 0"});
  // From the first write of the look on (the pulse's step comes before it in frame 6).
  std::vector<std::string> opening = lines_of(v.trace, LOOK_FRAME, PAGE_FRAME, LOOK_EVENTS);
  opening.erase(opening.begin(), std::find(opening.begin(), opening.end(), "6 clock 25175000 9"));
  EXPECT_EQ(opening, want);

  // Closed by Esc tapped in frame 26: the rebuild's first retrace resets the panning and row
  // scan, the next brings the list back, with the layout and the look of mode 3.
  const std::uint64_t back = frame_of(v.trace, "offset 40");
  const std::vector<std::string> closing = lines_of(v.trace, back - 1, back, LOOK_EVENTS);
  const std::string b = std::to_string(back) + " ", before = std::to_string(back - 1) + " ";
  const std::vector<std::string> closing_want = {
      before + "pan 8",  before + "rowscan 0",   b + "offset 40",       b + "start 0",
      b + "start 0",     b + "attrmode 12",      b + "colourselect 0",  b + "maxscan 15",
      b + "charmap 0 0", b + "clock 28322000 8", b + "clock 28322000 9"};
  EXPECT_EQ(closing, closing_want);

  // What the screen was: the list in mode 3's look, the page in the file's, the list again.
  const pc::Snapshot& list = frontend::picture_of(v.result, LOOK_FRAME);
  const pc::Snapshot& page = frontend::picture_of(v.result, PAGE_FRAME);
  const pc::Snapshot& again = frontend::picture_of(v.result, 40);
  EXPECT_EQ(page.dots_per_character, 8);
  EXPECT_EQ(page.dot_clock_hz, pc::DOT_CLOCK_25_HZ);
  EXPECT_EQ(pc::cell_height(page), 8);
  EXPECT_FALSE(page.blink_enabled);
  EXPECT_NE(page.font_a, page.font_b);
  EXPECT_EQ(page.colours[0],
            (pc::Rgb6{(*opened.palette)[0].r, (*opened.palette)[0].g, (*opened.palette)[0].b}));
  for (const pc::Snapshot* s : {&list, &again}) {
    EXPECT_EQ(s->dots_per_character, 9);
    EXPECT_EQ(s->dot_clock_hz, pc::DOT_CLOCK_HZ);
    EXPECT_EQ(pc::cell_height(*s), 16);
    EXPECT_TRUE(s->blink_enabled);
    EXPECT_EQ(s->font_a, 0);
    EXPECT_EQ(s->font_b, 0);
    EXPECT_EQ(s->offset, 40);
    EXPECT_EQ(s->start_address, 0);
    for (int c = 0; c < 16; ++c) {
      if (c != 2) {
        EXPECT_EQ(s->colours[std::size_t(c)], list.colours[std::size_t(c)]) << c;
      }
    }
  }
  // Character map 0, the console font, was never written: the list draws as it did.
  static const render::Rasterizer rasterizer(render::console_font());
  pc::Snapshot list_again = again;
  list_again.colours[2] = list.colours[2];
  list_again.frame = list.frame;
  const Picture a = rasterizer.draw(list_again), d = rasterizer.draw(list);
  EXPECT_TRUE(a == d);
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] != d.pixels[i]) {
      ADD_FAILURE() << "pixel " << i % std::size_t(a.width) << ", " << i / std::size_t(a.width);
      break;
    }
  }
}

// A file in mode 3's look, 80 columns of 16-line characters, is shown by the page viewer with no
// register of a look or a layout written; one that asks for 8 dots alone changes the clock and
// nothing else.
TEST(PictureLook, OnlyWhatAPictureAsksForIsWritten) {
  Folder folder;
  const std::string plain = folder.write("plain.ans", "\x1b[1;33mplain\r\n");
  std::string spaced = "\x1b[1;33meight dots\r\n\x1a";
  std::string sauce = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "19970621";
  sauce += std::string(4, '\0') + "\x01\x01" + std::string("\x50\0\x01\0", 4);
  sauce += std::string(4, '\0') + std::string(1, '\0') + "\x02" + std::string(22, '\0');
  const std::string eight = folder.write("eight.ans", spaced + sauce);
  struct Case {
    std::string path;
    std::vector<std::string> opening, closing;
  };
  const std::vector<Case> cases = {
      {plain, {}, {}},
      {eight, {"clock 25175000 9", "clock 25175000 8"}, {"clock 28322000 8", "clock 28322000 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const frontend::OpenedFiles files({c.path});
    const Visit v = run(files, "wait 5, tap enter, wait 20, tap esc, wait 20, tap esc, wait 5");
    const std::vector<std::string> look = {"clock",        "font",     "charmap", "maxscan",
                                           "colourselect", "attrmode", "offset",  "start"};
    std::vector<std::string> seen;
    for (const frontend::TraceEvent& e : v.trace.events()) {
      if (std::find(look.begin(), look.end(), e.name) != look.end()) {
        seen.push_back(e.name + " " + e.values);
      }
    }
    std::vector<std::string> want = c.opening;
    want.insert(want.end(), c.closing.begin(), c.closing.end());
    EXPECT_EQ(seen, want);
  }
}

// Right held for 20 frames, then Left for 20, on a picture 160 columns wide: one dot a frame,
// the pel panning through all its values, the start address a cell further at every ninth dot
// (8-dot text: eighth), each register written only when it changes.
TEST(WideView, PansOneDotAFrameRegisterByRegister) {
  struct Case {
    std::string file;
    int dots;
  };
  for (const Case& c : {Case{"wide-blocks.bin", 9}, Case{"plain-ice.xb", 8}}) {
    SCOPED_TRACE(c.file);
    const frontend::OpenedFiles files({fixture(c.file)});
    const Visit v = run(files,
                        "wait 5, tap enter, wait 5, press right, wait 20, release right, wait 5, "
                        "press left, wait 20, release left, wait 5, tap esc, wait 20, tap esc");
    // Right goes down in frame 11 and is first seen at the retrace of frame 12; its release in
    // frame 31 is seen first in frame 32, Left's press in 36 in 37.
    std::vector<std::string> want;
    std::uint64_t frame = 12;
    auto pan_to = [&](int x, int from_x) {
      const int shift = x % c.dots, cell = x / c.dots;
      const std::string f = std::to_string(frame++) + " ";
      if (cell != from_x / c.dots) {
        want.push_back(f + "start " + std::to_string((cell >> 8) << 8 | (from_x / c.dots & 0xFF)));
        want.push_back(f + "start " + std::to_string(cell));
      }
      const int value = c.dots == 8 ? shift : shift == 0 ? 8 : shift - 1;
      want.push_back(f + "pan " + std::to_string(value));
    };
    for (int x = 1; x <= 20; ++x) pan_to(x, x - 1);
    frame = 12 + 20 + 5;
    for (int x = 19; x >= 0; --x) pan_to(x, x + 1);
    EXPECT_EQ(lines_of(v.trace, PAGE_FRAME + 1, frame - 1, {"pan", "start", "rowscan", "offset"}),
              want);
  }
}

// Tab: half a screen to the right, a character a frame, then 7 frames of hold-off; from the right
// edge back to the left.
TEST(WideView, TabMovesHalfAScreenAcrossAndFromTheRightEdgeBack) {
  const frontend::OpenedFiles files({fixture("wide-blocks.bin")});
  std::vector<std::pair<std::uint64_t, std::uint16_t>> at;
  const Visit v = run(
      files,
      "wait 5, tap enter, wait 5, tap tab, wait 60, tap tab, wait 60, tap tab, wait 100, tap esc, "
      "wait 20, tap esc",
      [&](const pc::Snapshot& s) { at.emplace_back(s.frame, quillmoor::wide_x); });
  auto x_at = [&](std::uint64_t frame) {
    for (const auto& [f, x] : at)
      if (f == frame) return int(x);
    return -1;
  };
  // Tab down in frame 11, seen at 12: 40 frames of 9 dots.
  EXPECT_EQ(x_at(11), 0);
  EXPECT_EQ(x_at(12), 9);
  EXPECT_EQ(x_at(51), 360);
  EXPECT_EQ(x_at(70), 360);
  // The second Tab (seen in frame 73) ends at the right edge, 80 columns in; the third (134)
  // goes back, 80 frames.
  EXPECT_EQ(x_at(73), 369);
  EXPECT_EQ(x_at(112), 720);
  EXPECT_EQ(x_at(133), 720);
  EXPECT_EQ(x_at(134), 711);
  EXPECT_EQ(x_at(213), 0);
}

// Every frame of a walk (Right and Down held, End, Tab, PgUp, Up and Left held together, Home,
// PgDn) shows exactly the whole image's pixels at the viewer's position, and cells below the
// picture in colour 0: wide and tall pictures, 9 and 8 dots, 8-, 12-, 16- and 32-line characters,
// pictures taller than display memory holds so that their rows are laid out afresh on the way.
struct Walk {
  std::string name;
  std::string file;  // a fixture, or made by `make` in the test's folder
  std::string (*make)();
  std::uint32_t pos_max;
  std::uint16_t x_max;
};

void PrintTo(const Walk& walk, std::ostream* out) {
  *out << walk.name;
}

class WholeImageWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(WholeImageWalk, EveryFrameShowsTheWholeImageAtTheViewersPosition) {
  const Walk& c = GetParam();
  Folder folder;
  const std::string path = c.make ? folder.write(c.file, c.make()) : fixture(c.file);
  static const render::Rasterizer rasterizer(render::console_font());
  const art::OpenedFile opened = art::open_file(path, {.wide = true});
  const Picture whole = support::collect(*render::whole_image_rows(opened));
  const frontend::OpenedFiles files({path});
  const std::string keys =
      "wait 5, tap enter, wait 5, press right, wait 25, release right, press down, wait 40, "
      "release down, tap end, wait 700, tap tab, wait 60, tap pgup, wait 80, press up, "
      "press left, wait 15, release up, release left, tap home, wait 700, tap pgdn, wait 80, "
      "tap esc, wait 20, tap esc";
  // Each frame of the page, where the viewer stood and the first pixel that differs, if any.
  struct Seen {
    std::uint64_t frame;
    int x, y;
    std::string difference;
  };
  std::vector<Seen> seen;
  const Visit v = run(files, keys, [&](const pc::Snapshot& s) {
    if (s.frame < PAGE_FRAME || s.offset == 40) return;
    const Picture shown = rasterizer.draw(s);
    const std::uint32_t empty = render::colour_of(s.colours[0]);
    Seen at{s.frame, quillmoor::wide_x, int(quillmoor::wide_pos), ""};
    for (int y = 0; y < shown.height && at.difference.empty(); ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const int wy = y + at.y;
        const std::uint32_t want = wy < whole.height ? whole.at(x + at.x, wy) : empty;
        if (shown.at(x, y) != want) {
          at.difference = "pixel " + std::to_string(x) + ", " + std::to_string(y);
          break;
        }
      }
    }
    seen.push_back(at);
  });
  // The page's frames end where the list's rebuild begins: the frame before the one that brings
  // the list back resets the panning and row scan.
  const std::uint64_t rebuilt = frame_of(v.trace, "offset 40") - 1;
  int compared = 0, wrong = 0;
  bool reached_bottom = false;
  for (const Seen& at : seen) {
    if (at.frame >= rebuilt) continue;
    ++compared;
    reached_bottom = reached_bottom || std::uint32_t(at.y) == c.pos_max;
    if (!at.difference.empty() && ++wrong <= 3) {
      ADD_FAILURE() << "frame " << at.frame << " at " << at.x << ", " << at.y << ": "
                    << at.difference;
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(quillmoor::wide_pos_max, c.pos_max);
  EXPECT_EQ(quillmoor::wide_x_max, c.x_max);
  EXPECT_TRUE(reached_bottom);
}

INSTANTIATE_TEST_SUITE_P(
    WideView, WholeImageWalk,
    ::testing::Values(Walk{"Bin160", "wide-blocks.bin", nullptr, 30 * 16 - 400, 80 * 9},
                      Walk{"Bin132Tall", "tall-132.bin", [] { return wide_bin(132, 300); },
                           300 * 16 - 400, 52 * 9},
                      Walk{"XBin255Lines8", "widest.xb", [] { return xbin(255, 200, 8); },
                           200 * 8 - 400, 175 * 8},
                      Walk{"XBin81Lines12", "lines-12.xb", [] { return xbin(81, 90, 12); },
                           90 * 12 - 400, 8},
                      // Row scans of 16 and 24: the preset row scan's fifth bit.
                      Walk{"XBin90Lines32", "lines-32.xb", [] { return xbin(90, 40, 32); },
                           40 * 32 - 400, 10 * 8},
                      Walk{"XBin512Short", "compressed-512.xb", nullptr, 0, 20 * 8}),
    [](const ::testing::TestParamInfo<Walk>& walk) { return walk.param.name; });

// A step that brings one row into view copies that row alone into display memory; when the view
// would pass the end of display memory its rows are laid out afresh from the start.
TEST(WideView, RowsAreCopiedInAsTheyComeIntoView) {
  Folder folder;
  const frontend::OpenedFiles files({folder.write("tall-132.bin", wide_bin(132, 300))});
  // Rows 132 cells apart: 124 of them in display memory; the screen shows 26.
  constexpr int PITCH = 132, MEMORY_ROWS = 16384 / PITCH;
  std::vector<pc::Snapshot> frames;
  run(files,
      "wait 5, tap enter, wait 5, press down, wait 300, release down, tap esc, wait 20, "
      "tap esc",
      [&](const pc::Snapshot& s) {
        if (s.frame >= PAGE_FRAME && s.offset == PITCH / 2) frames.push_back(s);
      });
  ASSERT_GT(frames.size(), 250u);
  int fresh_layouts = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    int rows_changed = 0;
    for (int row = 0; row < MEMORY_ROWS; ++row) {
      const auto a = frames[i - 1].cells.begin() + row * PITCH * 2;
      const auto b = frames[i].cells.begin() + row * PITCH * 2;
      rows_changed += !std::equal(a, a + PITCH * 2, b);
    }
    const bool fresh = frames[i].start_address < frames[i - 1].start_address;
    fresh_layouts += fresh;
    if (!fresh) {
      EXPECT_LE(rows_changed, 1) << "frame " << frames[i].frame;
    }
  }
  // 150 rows scrolled by 98 rows of room at a time.
  EXPECT_EQ(fresh_layouts, 1);
}

// The reading's notes in the panel; the columns option opens the file at that width.
TEST(FileList, ThePanelShowsHowTheFileWasRead) {
  auto text_at = [](const pc::Snapshot& s, int col, int row, int count) {
    std::string t;
    for (int c = col; c < col + count; ++c) t += char(s.cells[std::size_t(row * 80 + c) * 2]);
    return t;
  };
  {
    const frontend::OpenedFiles files({fixture("wide-no-sauce.ans")});
    const Visit v = run(files, "wait 10, tap esc", {}, {5});
    const pc::Snapshot& list = frontend::picture_of(v.result, 5);
    EXPECT_EQ(text_at(list, 3, 16, 7), "picture");
    EXPECT_EQ(text_at(list, 13, 16, 6), "80 x 6");
    EXPECT_EQ(text_at(list, 3, 17, 4), "note");
    EXPECT_EQ(text_at(list, 13, 17, 37), "lines reach column 130: --columns 130");
  }
  {
    const frontend::OpenedFiles files({fixture("wide-no-sauce.ans")}, {.columns = 132});
    const Visit v = run(files, "wait 10, tap esc", {}, {5});
    EXPECT_EQ(text_at(frontend::picture_of(v.result, 5), 13, 16, 7), "132 x 3");
  }
}

}  // namespace

// Opened files on the virtual clock, through the virtual-clock runner: the list and its keys, a
// page of every size class under the viewer's keys, iCE colours, and the sign-off after the last
// Esc.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "filelist/filelist.h"
#include "list_session.h"

namespace {

using namespace list_session;

constexpr std::uint8_t PAGE_ATTR = 0x1E;

// A .bin without SAUCE is opened at its 80 columns here (renderers read such a .bin at 160).
const frontend::FileOptions BIN_80{.columns = 80};

// A .bin whose row r starts with r in four digits, so every screen says which rows it shows.
std::string numbered_bin(int rows) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", r % 10000);
    for (int c = 0; c < 80; ++c) {
      out += c < 4 ? digits[c] : char('a' + r % 26);
      out += char(PAGE_ATTR);
    }
  }
  return out;
}

// The image row on display row 0, or -1 when the screen does not show consecutive page rows.
int top_row(const pc::Snapshot& s, int rows) {
  const int top = std::atoi(text_at(s, 0, 0, 4).c_str());
  for (int r = 0; r < 25; ++r) {
    const bool page_row = top + r < rows;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", (top + r) % 10000);
    if (page_row && (text_at(s, 0, r, 4) != digits || attr_at(s, 5, r) != PAGE_ATTR)) return -1;
    if (!page_row && (text_at(s, 0, r, 80) != std::string(80, ' ') || attr_at(s, 0, r) != 0x07))
      return -1;
  }
  return top;
}

// Each size class opened from the list, scrolled to its end with End where it scrolls, closed,
// and the program ended from the list.
TEST(OpenedFile, EverySizeClassShowsAndScrollsToItsLastRow) {
  Folder folder;
  for (int rows : {1, 25, 26, 255, 256, 4096}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const frontend::OpenedFiles files({folder.write("n.bin", numbered_bin(rows))}, BIN_80);
    const int scroll_frames = rows > 25 ? (rows - 25) * 2 : 0;
    // Enter tapped in frame 5 opens the page on its release; End held for the whole move.
    const std::uint64_t end_held = std::uint64_t(scroll_frames) + 20;
    const std::string keys = "wait 5, tap enter, wait 10, press end, wait " +
                             std::to_string(end_held) + ", release end, wait 5, tap esc, " +
                             "wait 20, tap esc, wait 5";
    const std::uint64_t opened = 12, at_end = 16 + end_held, back = at_end + 25;
    const Outcome r = run(files, keys, {opened, at_end, back});
    ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
    EXPECT_EQ(top_row(frontend::picture_of(r.result, opened), rows), 0);
    EXPECT_EQ(top_row(frontend::picture_of(r.result, at_end), rows), rows > 25 ? rows - 25 : 0);
    EXPECT_EQ(frontend::picture_of(r.result, at_end).row_scan, 0);
    // Every step of the move is one row scan write; the menu's reset after the visit one more.
    EXPECT_EQ(count(r.trace, "rowscan"), scroll_frames + 1);
    const pc::Snapshot& list = frontend::picture_of(r.result, back);
    EXPECT_EQ(text_at(list, 3, 0, 9), "files::..");
    EXPECT_EQ(text_at(list, 13, 1, 5), "n.bin");
    EXPECT_EQ(bar_row(list), 1);
    EXPECT_EQ(count(r.trace, "attrmode"), 0) << "no iCE: the blink bit is never touched";
  }
}

// The scroller's other keys on every size class, against the rules: Down held for 20 frames,
// PgDn, Up held for 6 frames, Home. The position is read off each screen: its top image row and
// the preset row scan.
TEST(OpenedFile, TheViewersKeysActOnEverySizeClass) {
  Folder folder;
  for (int rows : {1, 25, 26, 255, 256, 4096}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const frontend::OpenedFiles files({folder.write("n.bin", numbered_bin(rows))}, BIN_80);
    const int max = rows > 25 ? rows * 16 - 400 : 0;
    const int home_frames = max / 8 + 20;
    const std::string keys =
        "wait 5, tap enter, wait 10, press down, wait 20, release down, wait 10, tap pgdn, "
        "wait 80, press up, wait 6, release up, wait 10, tap home, wait " +
        std::to_string(home_frames) + ", tap esc, wait 20, tap esc, wait 5";
    const std::uint64_t after_down = 46, after_pgdn = 127, after_up = 143,
                        after_home = 144 + std::uint64_t(home_frames);
    const Outcome r = run(files, keys, {after_down, after_pgdn, after_up, after_home});
    ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
    auto position = [&](std::uint64_t frame) {
      const pc::Snapshot& s = frontend::picture_of(r.result, frame);
      const int top = top_row(s, rows);
      return top < 0 ? -1 : top * 16 + s.row_scan;
    };
    const int down = std::min(20 * 8, max);
    const int pgdn = down + 400 < max ? down + 400 : max;
    const int up = pgdn - std::min(6 * 8, pgdn);
    EXPECT_EQ(position(after_down), down);
    EXPECT_EQ(position(after_pgdn), pgdn);
    EXPECT_EQ(position(after_up), up);
    EXPECT_EQ(position(after_home), 0);
    // One row scan write a step, and the list's reset after the visit.
    const int steps = down / 8 + (pgdn - down) / 8 + (pgdn - up) / 8 + up / 8;
    EXPECT_EQ(count(r.trace, "rowscan"), steps + 1);
  }
}

TEST(OpenedFile, MoreRowsThanTheViewerHoldsAreRefused) {
  Folder folder;
  std::string ans;
  for (int r = 0; r < 4097; ++r) ans += "row\r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {{"long.bin", numbered_bin(4097)},
                                                                  {"long.ans", ans}};
  for (const auto& [name, bytes] : cases) {
    const std::string path = folder.write(name, bytes);
    try {
      const frontend::OpenedFiles files({path}, BIN_80);
      ADD_FAILURE() << name << " was opened";
    } catch (const art::OpenError& e) {
      EXPECT_NE(std::string(e.what()).find(path + ":"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("4096 rows"), std::string::npos) << e.what();
    }
  }
}

// The list: one label per file, the menu's moves and hold-off, a list longer than its 13 rows
// scrolled, and the panel following the bar.
TEST(FileList, MovesOpensReturnsAndEndsLikeTheMenu) {
  Folder folder;
  std::vector<frontend::FileSource> paths;
  for (int i = 0; i < 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.bin", i);
    paths.push_back(folder.write(name, numbered_bin(i + 1)));
  }
  const frontend::OpenedFiles files(paths, BIN_80);
  // Down held from frame 10 for 40 frames: a move at 11, 19, 27, 35, 43. Then End, Home, a
  // visit of the file under the bar, and Esc.
  const std::string keys =
      "wait 10, press down, wait 40, release down, wait 20, tap end, wait 20, tap home, wait 20,"
      " tap down, wait 20, tap enter, wait 20, tap esc, wait 20, tap esc, wait 5";
  std::vector<std::uint64_t> frames;
  for (std::uint64_t f = 0; f < 200; ++f) frames.push_back(f);
  const Outcome r = run(files, keys, frames);
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  auto shot = [&](std::uint64_t f) -> const pc::Snapshot& {
    return frontend::picture_of(r.result, f);
  };
  EXPECT_EQ(bar_row(shot(5)), 1);
  EXPECT_EQ(text_at(shot(5), 13, 1, 7), "f00.bin");
  EXPECT_EQ(text_at(shot(5), 13, 13, 7), "f12.bin");
  EXPECT_EQ(shot(5).cells[(13 * 80 + 10) * 2], 0x19) << "more files below";
  // Held Down: the first move in the next frame, then once every 8 frames.
  EXPECT_EQ(bar_row(shot(10)), 1);
  EXPECT_EQ(bar_row(shot(11)), 2);
  EXPECT_EQ(bar_row(shot(18)), 2);
  EXPECT_EQ(bar_row(shot(19)), 3);
  EXPECT_EQ(bar_row(shot(49)), 6);
  // End: the last file, the list scrolled so it stands on the last label row.
  EXPECT_EQ(bar_row(shot(75)), 13);
  EXPECT_EQ(text_at(shot(75), 13, 13, 7), "f19.bin");
  EXPECT_EQ(text_at(shot(75), 13, 1, 7), "f07.bin");
  EXPECT_EQ(shot(75).cells[(1 * 80 + 10) * 2], 0x18) << "more files above";
  // The panel shows the selected file's lack of a record and its shape.
  EXPECT_EQ(text_at(shot(75), 3, 15, 15), "no SAUCE record");
  EXPECT_EQ(text_at(shot(75), 13, 16, 7), "80 x 20");
  // Home, then Down: the second file; Enter opens it on its release, Esc closes it.
  EXPECT_EQ(bar_row(shot(100)), 1);
  EXPECT_EQ(text_at(shot(100), 13, 1, 7), "f00.bin");
  EXPECT_EQ(bar_row(shot(130)), 2);
  EXPECT_EQ(text_at(shot(130), 13, 16, 6), "80 x 2");
  EXPECT_EQ(top_row(shot(145), 2), 0) << "the page of f01.bin";
  EXPECT_EQ(bar_row(shot(170)), 2) << "back on the list, on the file that was open";
  EXPECT_EQ(text_at(shot(170), 13, 2, 7), "f01.bin");
}

TEST(FileList, EscHeldOnTheListEndsOnlyOnItsRelease) {
  Folder folder;
  const frontend::OpenedFiles files({folder.write("a.bin", numbered_bin(3))}, BIN_80);
  const Outcome r = run(files, "wait 5, press esc, wait 100, release esc, wait 5");
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_GE(r.result.end_frame, 105u);
}

// A picture in iCE colours clears the blink bit for its visit and sets it again for the list.
TEST(FileList, IceColoursClearTheBlinkBitForTheVisitOnly) {
  Folder folder;
  std::string sauce = "SAUCE00";
  sauce += std::string(35 + 20 + 20, ' ') + "19970621";
  const std::string art = "\x1b[5;44mbright\x1b[0m\r\n";
  sauce += std::string(4, '\0') + "\x01\x01" + std::string("\x50\0\x01\0", 4);
  sauce += std::string(4, '\0') + std::string("\0\x01", 2) + std::string(22, '\0');
  ASSERT_EQ(sauce.size(), 128u);
  const frontend::OpenedFiles files({folder.write("ice.ans", art + "\x1a" + sauce)});
  const Outcome r =
      run(files, "wait 5, tap enter, wait 20, tap esc, wait 20, tap esc, wait 5", {15, 40});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  const pc::Snapshot& page = frontend::picture_of(r.result, 15);
  EXPECT_FALSE(page.blink_enabled);
  EXPECT_EQ(attr_at(page, 0, 0), 0x97) << "bright blue background from attribute bit 7";
  EXPECT_TRUE(frontend::picture_of(r.result, 40).blink_enabled);
  EXPECT_EQ(count(r.trace, "attrmode 4"), 1);
  EXPECT_EQ(count(r.trace, "attrmode 12"), 1);
}

}  // namespace

namespace {

// File names become labels of code page 437 characters: what the font has of their UTF-8, control
// bytes and broken UTF-8 escaped, '?' for what the font lacks, and long names cut to the label's
// room.
TEST(FileLabel, NamesBecomeCodePage437Labels) {
  struct Case {
    std::string path, label;
  };
  const std::vector<Case> cases = {
      {"/some/dir/piece.ans", "piece.ans"},
      {"caf\xc3\xa9 \xc3\xbc"
       "ber.txt",
       "caf\x82 \x81"
       "ber.txt"},
      {"\xe2\x96\x91shade.ans", "\xb0shade.ans"},
      {"bad\xff\xc3.ans", "bad\\xff\\xc3.ans"},
      {"esc\x1b[2J.ans", "esc\\x1b[2J.ans"},
      {"bidi\xe2\x80\xaertl.ans", "bidi\\u202Ertl.ans"},
      {"\xf0\x9f\x8e\xa8.ans", "?.ans"},
      {"back\\slash", "back\\x5cslash"},
      {std::string(70, 'x') + ".ans", std::string(57, 'x') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::file_label(c.path), c.label) << c.path;
}

// Files handed over in memory (a web page's) make the very screens their paths make, and the
// loader's bounds hold for them too.
TEST(FilesInMemory, ShowAsTheSameFilesFromPaths) {
  Folder folder;
  const std::string tall = numbered_bin(40);
  const std::string text = "one\r\ntwo\r\n";
  const frontend::OpenedFiles from_paths(
      std::vector<frontend::FileSource>{folder.write("tall.bin", tall),
                                        folder.write("note.txt", text)},
      BIN_80);
  const frontend::OpenedFiles in_memory(
      std::vector<frontend::FileSource>{{"tall.bin", {tall.begin(), tall.end()}},
                                        {"note.txt", {text.begin(), text.end()}}},
      BIN_80);
  const std::string keys =
      "wait 5, tap down, wait 10, tap enter, wait 20, press down, wait 30, release down, "
      "wait 10, tap esc, wait 20, tap esc, wait 5";
  const std::vector<std::uint64_t> frames = {5, 40, 75, 100};
  const Outcome a = run(from_paths, keys, frames);
  const Outcome b = run(in_memory, keys, frames);
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(b));
  EXPECT_EQ(a.trace.lines(), b.trace.lines());
  for (std::uint64_t f : frames) {
    EXPECT_EQ(frontend::picture_of(a.result, f).cells, frontend::picture_of(b.result, f).cells)
        << "frame " << f;
  }
  EXPECT_EQ(text_at(frontend::picture_of(b.result, 5), 13, 1, 8), "note.txt");
  EXPECT_GT(top_row(frontend::picture_of(b.result, 75), 40), 0) << "scrolled";
  const std::vector<frontend::FileSource> too_many(quillmoor::MAX_FILES + 1u,
                                                   {"a.txt", std::vector<std::uint8_t>{'a'}});
  EXPECT_THROW(frontend::OpenedFiles{too_many}, art::OpenError);
}

// What a front end tells the user when nothing given can be shown: a printable line a source, the
// program's name in front only where the line is about the command line. One source that can be
// shown is enough: the rest are listed with their reasons.
TEST(OpenFiles, SayWhyWhenNothingCanBeShown) {
  Folder folder;
  const std::string good = folder.write("good.txt", "hello\r\n");
  const std::string png = folder.write("image.ans", "\x89PNG\r\n\x1a\n" + std::string(60, '\0'));
  const std::string empty = (folder.path() / "empty").string();
  fs::create_directories(empty);
  struct Case {
    std::vector<frontend::FileSource> sources;
    std::string program, refusal;
  };
  const std::string missing = folder.path().string() + "/gone\x1b[2J.ans";
  const std::string shown = folder.path().string() + "/gone\\x1b[2J.ans";
  const Case cases[] = {
      {{missing}, "quillmoor", shown + ": cannot open: No such file or directory"},
      {{missing, png},
       "quillmoor",
       shown + ": cannot open: No such file or directory\n" + png + ": not a picture (PNG image)"},
      {{empty}, "quillmoor", empty + ": no files"},
      {std::vector<frontend::FileSource>(quillmoor::MAX_FILES + 1u, good), "quillmoor-term",
       "quillmoor-term: too many files: at most 100,000 open at once"},
      {std::vector<frontend::FileSource>(quillmoor::MAX_FILES + 1u, good), "",
       "too many files: at most 100,000 open at once"},
  };
  for (const Case& c : cases) {
    std::string refusal;
    EXPECT_EQ(frontend::open_files(c.sources, c.program, refusal), nullptr);
    EXPECT_EQ(refusal, c.refusal);
  }
  std::string refusal;
  const auto opened =
      frontend::open_files({good, missing, {"in-memory.bin", {'A', 0x1E}}}, "x", refusal);
  ASSERT_NE(opened, nullptr) << refusal;
  EXPECT_EQ(opened->size(), 3u);
}

}  // namespace

// Collections on the virtual clock: folders and packs as lists, the keys that go in and out of
// them, what the panel and the about page say of each entry, the files that cannot be shown
// listed with their reasons, and the bounds that refuse a pack made to exhaust memory. The
// fixtures are make_collection_fixtures.py's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/input_file.h"
#include "common/file_names.h"
#include "common/opened_files.h"
#include "common/pack.h"
#include "common/pack_reader.h"
#include "list_session.h"
#include "pack_writer.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

using namespace list_session;

const fs::path COLLECTIONS = QUILLMOOR_COLLECTIONS;

std::string fixture(const std::string& name) {
  return (COLLECTIONS / name).string();
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The label row whose text is `label`, or -1.
int row_of(const pc::Snapshot& s, const std::string& label) {
  for (int r = 1; r <= 13; ++r)
    if (row_text(s, r, 13) == label) return r;
  return -1;
}

const std::vector<std::string> FOLDER_LABELS = {
    "art/",       "empty/",
    "pack.zip",   "a name that runs on far longer than the sixty characters ...",
    "broken.xb",  "esc\\x1b[2J.ans",
    "file2.ans",  "File3.ans",
    "file10.ans", "FILE_ID.DIZ",
    "photo.ans",  "stale.ans",
    "utf8.ans"};

// A folder: its folders and packs first, then its files, each in natural order whatever their
// case; its path as the heading; no ".." above the folder given; a file that is no picture by
// its content marked, and dimmed.
TEST(Folder, ListsFoldersFirstInNaturalOrder) {
  const frontend::OpenedFiles files({fixture("folder")});
  const Outcome r = run(files, "wait 5, tap left, wait 10, tap esc, wait 5", {4, 15});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(labels(r.at(4)), FOLDER_LABELS);
  EXPECT_EQ(row_text(r.at(4), 0), "   files::.. " + fixture("folder"));
  const int photo = row_of(r.at(4), "photo.ans");
  EXPECT_EQ(text_at(r.at(4), 11, photo, 1), "!");
  EXPECT_EQ(attr_at(r.at(4), 13, photo), 0x08);
  EXPECT_EQ(attr_at(r.at(4), 13, row_of(r.at(4), "art/")), 0x20) << "the bar on the first";
  EXPECT_EQ(attr_at(r.at(4), 13, row_of(r.at(4), "empty/")), 0x0B) << "folders in light cyan";
  // Left at the folder given goes nowhere.
  EXPECT_EQ(r.at(15).cells, r.at(4).cells);
}

// Enter goes into a folder or pack, ".." (Enter, or Left anywhere) back up to where the bar was;
// the ".." entry's panel is the folder's description, a folder's panel what it holds.
TEST(Folder, EnterGoesInAndDotDotOrLeftComesBack) {
  const frontend::OpenedFiles files({fixture("folder")});
  // Down twice to pack.zip, in; the bar on "..": Enter, back on pack.zip. In again, Left.
  const std::string keys =
      "wait 5, tap down, wait 10, tap down, wait 10, tap enter, wait 20, tap enter, wait 20, "
      "tap enter, wait 20, tap left, wait 20, tap esc, wait 5";
  const Outcome r = run(files, keys, {24, 40, 60, 80, 100});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(labels(r.at(24))[2], "pack.zip");
  EXPECT_EQ(bar_row(r.at(24)), 3);
  EXPECT_EQ(panel(r.at(24)),
            (std::vector<std::string>{"folder    ZIP pack: 2 folders, 4 files",
                                      "about       QUILLMOOR TEST COLLECTION",
                                      "            two artists, one pack, no 1997 in sight",
                                      "            \xb0\xb1\xb2\xdb fixtures made for the list "
                                      "\xdb\xb2\xb1\xb0"}));
  const std::vector<std::string> inside = {"..",         "ARTIST1/", "ARTIST2/",  "FILE_ID.DIZ",
                                           "NESTED.ZIP", "READ.NFO", "\x8eRT.ANS"};
  EXPECT_EQ(labels(r.at(40)), inside);
  EXPECT_TRUE(row_text(r.at(40), 0, 13).ends_with("folder/pack.zip"));
  EXPECT_EQ(bar_row(r.at(40)), 1);
  EXPECT_TRUE(panel(r.at(40))[0].starts_with("up        to /")) << panel(r.at(40))[0];
  EXPECT_TRUE(has(panel(r.at(40)), "QUILLMOOR TEST COLLECTION"));
  EXPECT_EQ(labels(r.at(60)), FOLDER_LABELS);
  EXPECT_EQ(bar_row(r.at(60)), 3) << "back on the pack it came out of";
  EXPECT_EQ(labels(r.at(80)), inside);
  EXPECT_EQ(labels(r.at(100)), FOLDER_LABELS);
}

// A pack given alone is the list; its folders are folders; a zip inside it is no picture; names
// stored in code page 437 show as they were drawn; a member opens as a page. The same for LHA.
TEST(Pack, IsAFolderOfItsMembers) {
  for (const char* name : {"pack.zip", "pack.lzh"}) {
    SCOPED_TRACE(name);
    const bool zip = std::string(name).ends_with(".zip");
    const frontend::OpenedFiles files({fixture(name)});
    // Into ARTIST2, then its PIECE.ANS opened; back; Down to NESTED.ZIP (a zip) or READ.NFO.
    const std::string keys =
        "wait 5, tap down, wait 10, tap enter, wait 20, tap end, wait 10, tap enter, wait 20, "
        "tap esc, wait 20, tap left, wait 20, tap down, wait 10, tap down, wait 10, tap esc, "
        "wait 5";
    const Outcome r = run(files, keys, {4, 30, 60, 130});
    ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
    std::vector<std::string> want = {"ARTIST1/",   "ARTIST2/", "FILE_ID.DIZ",
                                     "NESTED.ZIP", "READ.NFO", "\x8eRT.ANS"};
    if (!zip) want.erase(want.begin() + 3);
    EXPECT_EQ(labels(r.at(4)), want);
    EXPECT_EQ(labels(r.at(30)), (std::vector<std::string>{"..", "DEEPER/", "PIECE.ANS"}));
    EXPECT_TRUE(row_text(r.at(30), 0, 13).ends_with(std::string(name) + "/ARTIST2"));
    EXPECT_NE(row_text(r.at(60), 1).find("artist two"), std::string::npos) << "its page";
    const std::vector<std::string> p = panel(r.at(130));
    if (zip) {
      EXPECT_EQ(p, (std::vector<std::string>{"problem   not a picture (ZIP archive)"}));
      EXPECT_EQ(text_at(r.at(130), 11, 4, 1), "!");
    } else {
      EXPECT_EQ(p[0], "no SAUCE record");
    }
  }
}

// libarchive's 7-Zip, through a pack written here with its writer.
TEST(Pack, SevenZipReadsAsZipDoes) {
  Folder folder("7z");
  const std::string path = (folder.path() / "pack.7z").string();
  ASSERT_NO_FATAL_FAILURE(pack_writer::write_pack(
      path, archive_write_set_format_7zip,
      {{"art/one.ans", "\x1b[1;33mone\x1b[0m\r\n"}, {"two.ans", "two\r\n"}}));
  const frontend::OpenedFiles files({path});
  const Outcome r = run(files, "wait 5, tap enter, wait 20, tap down, wait 10, tap enter, wait 20",
                        {4, 30, 60}, 70);
  EXPECT_EQ(labels(r.at(4)), (std::vector<std::string>{"art/", "two.ans"}));
  EXPECT_EQ(labels(r.at(30)), (std::vector<std::string>{"..", "one.ans"}));
  EXPECT_EQ(row_text(r.at(60), 0), "one");
}

// A member opens as the same file on disk does: in its own look (an XBin's font, palette and 8
// dots) and width (the wide viewer), panned by Right held, the same picture frame for frame.
TEST(Pack, AMemberOpensInItsOwnLookAndWidthAsOnDisk) {
  Folder folder("looks");
  const fs::path formats = QUILLMOOR_FORMAT_FIXTURES;
  const render::Rasterizer rasterizer(render::console_font());
  const std::vector<std::uint64_t> frames = {10, 25, 40};
  const std::string keys =
      "wait 5, tap enter, wait 10, press right, wait 20, release right, wait 10, tap esc, "
      "wait 20, tap esc, wait 5";
  for (const std::string name : {"compressed-512.xb", "wide-blocks.bin"}) {
    SCOPED_TRACE(name);
    const std::string on_disk = (formats / name).string();
    const std::vector<std::uint8_t> bytes = art::read_input_file(on_disk, art::MAX_OPEN_FILE_BYTES);
    const std::string zip = (folder.path() / (name + ".zip")).string();
    ASSERT_NO_FATAL_FAILURE(pack_writer::write_pack(zip, archive_write_set_format_zip,
                                                    {{name, {bytes.begin(), bytes.end()}}}));
    const frontend::OpenedFiles file({on_disk}), pack({zip});
    const Outcome a = run(file, keys, frames), b = run(pack, keys, frames);
    ASSERT_NO_FATAL_FAILURE(expect_signed_off(b));
    EXPECT_GT(a.at(25).start_address, 0) << "panned";
    for (const std::uint64_t f : frames) {
      EXPECT_TRUE(rasterizer.draw(a.at(f)) == rasterizer.draw(b.at(f))) << "frame " << f;
    }
  }
}

// A pack built to fill memory is refused with a line, alone or among other files; a member
// whose entry lies about its size is never unpacked past what its entry says.
TEST(Pack, AZipBombIsRefusedWithALine) {
  std::string refusal;
  EXPECT_EQ(frontend::open_files({fixture("bomb.zip")}, "quillmoor", refusal), nullptr);
  EXPECT_TRUE(refusal.starts_with(fixture("bomb.zip") + ": unpacks to 67,108,864 bytes from "))
      << refusal;
  EXPECT_TRUE(refusal.ends_with(" to 1: refused, as a zip bomb is built")) << refusal;

  const frontend::OpenedFiles files({fixture("bomb.zip"), fixture("one-bad/good.ans")});
  const Outcome r = run(files, "wait 5, tap enter, wait 20, tap esc, wait 5", {4, 24});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(labels(r.at(4)), (std::vector<std::string>{"bomb.zip", "good.ans"}));
  EXPECT_EQ(text_at(r.at(4), 11, 1, 1), "!");
  EXPECT_TRUE(panel(r.at(4))[0].starts_with("problem   unpacks to 67,108,864 bytes from"))
      << ::testing::PrintToString(panel(r.at(4)));
  EXPECT_EQ(r.at(24).cells, r.at(4).cells) << "Enter on it does nothing";

  const frontend::OpenedFiles liar({fixture("liar.zip")});
  const Outcome l = run(liar, "wait 5, tap enter, wait 20, tap esc, wait 5", {4, 24});
  EXPECT_EQ(
      panel(l.at(4)),
      (std::vector<std::string>{"problem   unpacks to other than the 100 bytes its entry gives"}));
  EXPECT_EQ(l.at(24).cells, l.at(4).cells);
}

// The bounds beneath: entries, a member larger than may be read, left packed.
TEST(Pack, BoundsHoldBeforeAnythingIsUnpacked) {
  const std::vector<std::uint8_t> bytes = art::read_input_file(fixture("pack.zip"));
  std::string format;
  EXPECT_EQ(frontend::pack_reader::index(bytes, 7, format).size(), 7u);
  EXPECT_EQ(format, "ZIP");
  try {
    frontend::pack_reader::index(bytes, 6, format);
    ADD_FAILURE() << "seven entries taken where six may be";
  } catch (const frontend::PackError& e) {
    EXPECT_STREQ(e.what(), "more than 6 entries");
  }
  const frontend::Pack pack("pack.zip", bytes);
  const std::size_t wanted[] = {1, 0};
  const std::vector<frontend::MemberContent> got = pack.read(wanted, 200);
  EXPECT_EQ(got[0].problem, "too large") << "244 bytes, by its entry";
  EXPECT_TRUE(got[0].bytes.empty());
  EXPECT_EQ(got[1].problem, "");
  EXPECT_EQ(got[1].bytes.size(), 112u);
}

// Nothing lost to one file: a list in which one file is no picture and one breaks its format
// shows all three, each bad one marked with its reason; Enter on a bad one does nothing, and the
// good one opens; the run ends as always.
TEST(Named, OneBadFileTakesNothingAway) {
  const frontend::OpenedFiles files(
      {fixture("one-bad/good.ans"), fixture("one-bad/bad.xb"), fixture("one-bad/image.png")});
  const std::string keys =
      "wait 5, tap enter, wait 20, tap down, wait 10, tap enter, wait 20, tap esc, wait 20, "
      "tap esc, wait 5";
  const Outcome r = run(files, keys, {4, 24, 50});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(labels(r.at(4)), (std::vector<std::string>{"bad.xb", "good.ans", "image.png"}));
  EXPECT_EQ(text_at(r.at(4), 11, 1, 1), "!");
  EXPECT_EQ(text_at(r.at(4), 11, 2, 1), std::string(1, '\0'));
  EXPECT_EQ(text_at(r.at(4), 11, 3, 1), "!");
  EXPECT_TRUE(panel(r.at(4))[0].starts_with("problem   XBin")) << panel(r.at(4))[0];
  EXPECT_EQ(r.at(24).cells, r.at(4).cells) << "Enter on it does nothing";
  EXPECT_NE(row_text(r.at(50), 1).find("good"), std::string::npos) << "the good one's page";
}

// What a label cannot hold is in the panel: the whole of a long name, and the folder of a name
// that two files share.
TEST(Named, LongNamesAndTwinsShowInFull) {
  const frontend::OpenedFiles twins({fixture("twins/a/piece.ans"), fixture("twins/b/piece.ans")});
  const Outcome t = run(twins, "wait 5, tap esc, wait 5", {4});
  EXPECT_EQ(labels(t.at(4)), (std::vector<std::string>{"a/piece.ans", "b/piece.ans"}));
  const std::vector<std::string> p = panel(t.at(4));
  EXPECT_EQ(p[0].substr(0, 10) + p[0].substr(10) + p[1].substr(10),
            "name      " + fixture("twins/a/piece.ans"));

  const frontend::OpenedFiles folder({fixture("folder")});
  const Outcome f = run(folder, "wait 5, tap down, wait 10, tap down, wait 10, tap down", {30}, 31);
  EXPECT_EQ(panel(f.at(30)),
            (std::vector<std::string>{
                "name      a name that runs on far longer than the sixty characters a label",
                "          holds.ans", "no SAUCE record", "picture   80 x 3"}));
}

// The whole SAUCE record: the panel shows what fits and says so; Tab (or Right) shows it all as a
// page of its own, every comment line readable. A size the record gives wrong says both sizes.
TEST(Sauce, EveryFieldAndCommentCanBeRead) {
  const frontend::OpenedFiles files(
      {fixture("folder/art/dusk.ans"), fixture("folder/stale.ans"), fixture("folder/utf8.ans")});
  const std::string keys =
      "wait 5, tap tab, wait 20, tap esc, wait 20, tap right, wait 20, tap enter, wait 20, "
      "tap down, wait 10, tap down, wait 10, tap esc, wait 5";
  const Outcome r = run(files, keys, {4, 20, 60, 95, 105});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(panel(r.at(4)), (std::vector<std::string>{
                                "title     a title that fills the field", "author    larkspur",
                                "group     quillmoor", "date      1997-06-21",
                                "size      none given", "picture   80 x 3, iCE colours, IBM VGA",
                                "comments  comment line 1 of a record with many of them",
                                "          comment line 2 of a record with many of them",
                                "          comment line 3 of a record with many of them",
                                "          ... Tab shows the rest"}));
  for (std::uint64_t frame : {20u, 60u}) {
    const pc::Snapshot& page = r.at(frame);
    EXPECT_EQ(row_text(page, 0), "   sauce::.. dusk.ans");
    for (int i = 1; i <= 9; ++i) {
      EXPECT_EQ(row_text(page, 7 + i, 3), std::string(i == 1 ? "comments  " : "          ") +
                                              "comment line " + std::to_string(i) +
                                              " of a record with many of them");
    }
  }
  EXPECT_TRUE(has(panel(r.at(95)), "size      3,475 in SAUCE, file 115"));
  EXPECT_TRUE(has(panel(r.at(105)), "notes     UTF-8, mapped to code page 437"));
}

// PgDn and PgUp move the bar a screenful of labels; a list of thousands is read as it shows.
TEST(Folder, PagesThroughALongList) {
  Folder folder("long");
  for (int i = 0; i < 2000; ++i) folder.write("p" + std::to_string(i) + ".asc", "x\r\n");
  const frontend::OpenedFiles files({folder.path().string()});
  EXPECT_EQ(files.size(), 2000u);
  const std::string keys =
      "wait 5, tap pgdn, wait 10, tap pgdn, wait 10, tap pgup, wait 10, tap end, wait 10, "
      "tap pgup, wait 10, tap esc, wait 5";
  const Outcome r = run(files, keys, {15, 25, 35, 45, 55});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  const auto under_bar = [&](std::uint64_t f) { return row_text(r.at(f), bar_row(r.at(f)), 13); };
  EXPECT_EQ(under_bar(15), "p13.asc");
  EXPECT_EQ(under_bar(25), "p26.asc");
  EXPECT_EQ(under_bar(35), "p13.asc");
  EXPECT_EQ(under_bar(45), "p1999.asc");
  EXPECT_EQ(under_bar(55), "p1986.asc");
}

// Only the last few pictures opened keep their cells; one opened again after that is read again.
TEST(Folder, APictureLetGoIsReadAgain) {
  Folder folder("kept");
  for (int i = 0; i < 12; ++i) {
    folder.write("f" + std::to_string(i) + ".asc", "picture " + std::to_string(i) + "\r\n");
  }
  const frontend::OpenedFiles files({folder.path().string()});
  const std::string keys =
      "wait 5, press down, wait 100, release down, wait 10, tap home, wait 10, tap enter, "
      "wait 20, tap esc, wait 20, tap end, wait 10, tap enter, wait 20, tap esc, wait 20, "
      "tap esc, wait 5";
  const Outcome r = run(files, keys, {104, 140, 185});
  ASSERT_NO_FATAL_FAILURE(expect_signed_off(r));
  EXPECT_EQ(row_text(r.at(104), bar_row(r.at(104)), 13), "f11.asc");
  EXPECT_EQ(row_text(r.at(140), 0), "picture 0");
  EXPECT_EQ(row_text(r.at(185), 0), "picture 11");
}

TEST(FileNames, NaturalOrder) {
  const std::vector<std::pair<std::string, std::string>> ordered = {
      {"file2", "file10"}, {"File2", "file10"}, {"a", "B"},        {"x9y", "x10y"},
      {"x01", "x1a"},      {"", "a"},           {"same", "same1"}, {"a1b2", "a1b10"},
      {"v1.9", "v1.10"},   {"Zoo", "zoo"},      {"007", "7x"},     {"art", "\x8e"},
  };
  for (const auto& [a, b] : ordered) {
    EXPECT_TRUE(frontend::natural_less(a, b)) << a << " < " << b;
    EXPECT_FALSE(frontend::natural_less(b, a)) << b << " !< " << a;
  }
  EXPECT_FALSE(frontend::natural_less("same", "same"));
  // A DOS pack's names are code page 437 where they are no UTF-8; controls are escaped either way.
  EXPECT_EQ(frontend::shown_name("\x8eRT\x1b.ANS", true), "\x8eRT\\x1b.ANS");
  EXPECT_EQ(frontend::shown_name("\xc3\x84RT.ANS", true), "\x8eRT.ANS");
  EXPECT_EQ(frontend::shown_name("\x8eRT.ANS"), "\\x8eRT.ANS");
}

}  // namespace

// The parts of reading a file that a table shows best: when art is UTF-8, what code page 437
// draws a character with, PCBoard's codes, the note on lines wider than the screen, and a list's
// cheap look at a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/open_file.h"
#include "art/pcboard.h"
#include "art/sauce.h"
#include "art/sniff.h"
#include "art/utf8.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Runs tables of small inputs through the steps that decide how a file is read: the test for
// UTF-8, the mapping of characters to code page 437, the choice of a kind, PCBoard codes and the
// note on wide lines. The tables hold the expected result next to the input. Other tests go
// through open_bytes, open_file and probe_file, with SAUCE records built here or with the art in
// the content directory.
std::vector<std::uint8_t> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// A SAUCE record (character data, ANSi) of the given width and title, with the 0x1A before it.
std::string sauce(int width, const std::string& title = "") {
  // The title must fit its 35 bytes, as it is padded by the difference. The 40 spaces after it
  // stand for author and group, then come the date, a size of 0 and type 1, 1, which brings the
  // width to offset 96 of the record.
  std::string r = std::string("\x1a") + "SAUCE00" + title + std::string(35 - title.size(), ' ');
  r += std::string(40, ' ') + "19970621" + std::string(4, '\0') + "\x01\x01";
  r += char(width & 0xFF);
  r += char(width >> 8);
  return r + std::string(SAUCE_SIZE + 1 - r.size(), '\0');
}

TEST(Utf8, ArtIsUtf8OnlyWhenWellFormedAndMostlyWhatCodePage437Draws) {
  // Well-formed bytes alone prove nothing: C9 BB are two box corners in code page 437 and also a
  // valid U+027B. Such art is told by what it decodes to, which code page 437 cannot draw. The
  // euro case passes because two of its three characters beyond ASCII can be drawn.
  const struct {
    const char* what;
    std::string art;
    bool utf8;
  } cases[] = {
      {"box drawing and blocks", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xe2\x96\x91\xe2\x96\x88",
       true},
      {"accented letters", "caf\xc3\xa9 na\xc3\xafve", true},
      {"a byte order mark and ASCII", "\xef\xbb\xbfplain", true},
      {"one character code page 437 lacks among ones it has",
       "\xe2\x82\xac \xe2\x96\x88\xe2\x96\x88", true},
      {"ASCII only: nothing to tell", "plain text", false},
      {"code page 437 blocks", "\xdb\xdb\xb2\xb1\xb0", false},
      {"code page 437 box corners that are well-formed UTF-8 (U+027B, U+023C)",
       "\xc9\xbb\r\n\xc8\xbc", false},
      {"code page 437 lines that are well-formed UTF-8 (U+0133, U+06BF)", "\xc4\xb3\xda\xbf",
       false},
      {"code page 437 accents", "Caf\x82 na\x8bve", false},
      {"an overlong form", "\xc0\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"a C1 control", "\xc2\x85", false},
      {"cut off at the end", "ok \xe2\x95", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reads_as_utf8(bytes(c.art)), c.utf8) << c.what;
  }
}

TEST(Utf8, CharactersGetTheCodesThatDrawThem) {
  // Codes below 0x20 count too, since code page 437 has glyphs for them, such as 0x01 for U+263A.
  // Two characters may share a code: U+00DF and U+03B2 both give 0xE1.
  const struct {
    char32_t cp;
    int code;  // -1: none
  } cases[] = {
      {0x2554, 0xC9}, {0x2588, 0xDB}, {0x2591, 0xB0}, {0x00E9, 0x82}, {0x263A, 0x01},
      {0x2192, 0x1A}, {0x2302, 0x7F}, {0x00A0, 0xFF}, {0x00DF, 0xE1}, {0x03B2, 0xE1},
      {0x0020, 0x20}, {0x20AC, -1},   {0x00F8, -1},   {0x1F600, -1},
  };
  for (const auto& c : cases) {
    const std::optional<std::uint8_t> got = cp437_code(c.cp);
    if (c.code < 0) {
      EXPECT_FALSE(got.has_value()) << std::hex << std::uint32_t(c.cp);
    } else {
      EXPECT_EQ(got, std::uint8_t(c.code)) << std::hex << std::uint32_t(c.cp);
    }
  }
  // Marks like these change the character before them, so giving them a cell would push the rest
  // of the row right.
  EXPECT_TRUE(takes_no_cell(0x0301)) << "a combining accent";
  EXPECT_TRUE(takes_no_cell(0xFE0F)) << "a variation selector";
  EXPECT_FALSE(takes_no_cell(0x2588));
}

// The pack's own art is code page 437 through and through: read as such, with nothing to note.
TEST(Utf8, NoPieceOfThePackIsTakenForUtf8) {
  int pieces = 0;
  for (const auto& entry : fs::directory_iterator(QUILLMOOR_CONTENT_DIR)) {
    if (entry.path().extension() != ".ans") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // The record is split off first, so that its bytes play no part in the guess.
    EXPECT_FALSE(reads_as_utf8(split_sauce(file).art));
    const OpenedFile f = open_bytes(entry.path().filename().string(), file);
    EXPECT_EQ(f.kind, FileKind::ansi);
    // front() is evaluated just when the check fails, and then there is a note to read.
    EXPECT_TRUE(f.notes.empty()) << f.notes.front();
    ++pieces;
  }
  // Without this count an empty directory would pass with nothing tested.
  EXPECT_GT(pieces, 10);
}

// A signature first, then a name that names a format, then SAUCE, then the name again.
TEST(Kinds, SignatureNameAndSauceTellWhatAFileIs) {
  const auto typed = [](int data_type, int file_type) {
    Sauce s;
    s.data_type = std::uint8_t(data_type);
    s.file_type = std::uint8_t(file_type);
    return std::optional<Sauce>(s);
  };
  // TUNDRA24 in art.bin shows the signature beating the name, and type 1, 1 on art.bin the name
  // beating SAUCE. The names art.ans and art.txt give way instead: type 5 makes the first a bin,
  // and type 1, 1 makes the second ansi. not_picture is set beside the kind, so a PNG under an
  // .ans name still has kind ansi.
  const struct {
    const char* name;
    std::string head;
    std::optional<Sauce> sauce;
    FileKind kind;
    std::string not_picture;
  } cases[] = {
      {"art.ans", "XBIN\x1a\x50\0\x19\0\x10\0", std::nullopt, FileKind::xbin, ""},
      {"art.bin", "\x18TUNDRA24", std::nullopt, FileKind::tundra, ""},
      {"art",
       "\x04"
       "1.4",
       std::nullopt, FileKind::icedraw, ""},
      {"art.bin", "cells", typed(1, 1), FileKind::bin, ""},
      {"art.txt", "\x1b[1mtext", typed(1, 1), FileKind::ansi, ""},
      {"art.ans", "cells", typed(5, 40), FileKind::bin, ""},
      {"menu.nfo", "x", typed(1, 4), FileKind::pcboard, ""},
      {"page.htm", "<p>", typed(1, 6), FileKind::text, ""},
      {"art.bin", "x", typed(2, 10), FileKind::bin, "not a picture (SAUCE: PNG image)"},
      {"art.ans", "x", typed(1, 3), FileKind::ansi,
       "not a picture (SAUCE: RIPscrip vector graphics)"},
      {"welcome", "@X0FWelcome", std::nullopt, FileKind::pcboard, ""},
      {"welcome.txt", "@CLS@", std::nullopt, FileKind::pcboard, ""},
      {"mail.txt", "@someone", std::nullopt, FileKind::text, ""},
      {"readme", "hello", std::nullopt, FileKind::ansi, ""},
      {"PIC.XB", "", std::nullopt, FileKind::xbin, ""},
      {"pic.png.ans", "\x89PNG\r\n\x1a\n", std::nullopt, FileKind::ansi,
       "not a picture (PNG image)"},
  };
  for (const auto& c : cases) {
    const Sniffed got = sniff(c.name, bytes(c.head), c.sauce);
    EXPECT_EQ(got.kind, c.kind) << c.name << " " << c.head;
    EXPECT_EQ(got.not_picture, c.not_picture) << c.name << " " << c.head;
  }
}

TEST(PcBoard, CodesAreReadAndTextIsLeftAlone) {
  using Kind = PcbCode::Kind;
  // The length takes in the closing @ where a code has one: @X1F has none and is 4 long, @POS:40@
  // is 8. A silent code gives 0 even when it carries a number, as @DELAY:5@ does. An empty kind
  // means the bytes stay ordinary text.
  const struct {
    std::string text;
    std::optional<Kind> kind;
    std::size_t length;
    int value;
  } cases[] = {
      {"@X1Fx", Kind::colour, 4, 0x1F},    {"@x9ex", Kind::colour, 4, 0x9E},
      {"@CLS@", Kind::clear_screen, 5, 0}, {"@cls@", Kind::clear_screen, 5, 0},
      {"@POS:40@", Kind::position, 8, 40}, {"@PAUSE@", Kind::silent, 7, 0},
      {"@DELAY:5@", Kind::silent, 9, 0},   {"@MORE@", Kind::silent, 6, 0},
      {"@USER@", std::nullopt, 0, 0},      {"@XQ1", std::nullopt, 0, 0},
      {"@X1", std::nullopt, 0, 0},         {"@POS:0@", std::nullopt, 0, 0},
      {"@POS:1234@", std::nullopt, 0, 0},  {"me@example.org", std::nullopt, 0, 0},
      {"@CLS", std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<PcbCode> got = pcboard_code_at(bytes(c.text), 0);
    SCOPED_TRACE(c.text);
    ASSERT_EQ(got.has_value(), c.kind.has_value());
    if (!got) continue;
    EXPECT_EQ(got->kind, *c.kind);
    EXPECT_EQ(got->length, c.length);
    EXPECT_EQ(got->value, c.value);
  }
}

// Lines past column 80 in a file that gives no width: a wide picture read at 80, or 80-column
// art whose full rows run on without line ends? Only the first gets the note.
TEST(WideLines, TheNoteComesWhenMostLinesRunPastTheScreen) {
  const std::string row80(80, 'x'), row50(50, 'y'), row132(132, 'z');
  // The share of long lines decides: wide.nfo has two of three past column 80 and gets the note,
  // full.ans two of five and does not. In moves.ans the cursor puts text at columns 101 to 103 and
  // at 120, and the note names the largest.
  const struct {
    const char* what;
    std::string name;
    std::string art;
    std::string note;  // empty: none
  } cases[] = {
      {"a wide .nfo", "wide.nfo", row132 + "\n" + row132 + "\n" + row50 + "\n",
       "lines reach column 132: --columns 132?"},
      {"cursor moves past the screen", "moves.ans", "\x1b[100Cend\r\n\x1b[1;120Hx\r\n",
       "lines reach column 120: --columns 120?"},
      {"80-column art running full rows on", "full.ans",
       row80 + row50 + "\r\n" + row50 + "\r\n" + row50 + "\r\n" + row80 + row50 + "\r\n" + row50 +
           "\r\n",
       ""},
      {"one line of a whole screen without line ends", "screen.ans", std::string(2000, 'q'), ""},
      {"lines of 80 exactly", "exact.ans", row80 + "\r\n" + row80 + "\r\n", ""},
      {"a SAUCE width of 80", "sauced.ans", row132 + "\r\n" + row132 + "\r\n" + sauce(80), ""},
  };
  for (const auto& c : cases) {
    const OpenedFile f = open_bytes(c.name, bytes(c.art));
    // An empty note becomes an empty list, so an unexpected note of another sort fails too.
    std::vector<std::string> want;
    if (!c.note.empty()) want.push_back(c.note);
    EXPECT_EQ(f.notes, want) << c.what;
  }
}

// A list of thousands of files reads two small pieces of each: a file far larger than any that
// opens still tells its kind and SAUCE.
TEST(Probe, ALargeFileIsToldByItsEnds) {
  const fs::path path = fs::temp_directory_path() / ("quillmoor-probe-" + std::to_string(getpid()));
  {
    std::ofstream out(path, std::ios::binary);
    out << "\x1b[0mstart";
  }
  // The added part reads as NUL bytes and pushes the record far from the start.
  fs::resize_file(path, MAX_OPEN_FILE_BYTES * 2);
  {
    // Opened for reading as well, because out alone would cut the file to nothing.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(0, std::ios::end);
    out << sauce(80, "large");
  }
  const FileSummary s = probe_file(path.string());
  EXPECT_EQ(s.kind, FileKind::ansi);
  ASSERT_TRUE(s.sauce.has_value());
  EXPECT_EQ(s.sauce->title, "large");
  EXPECT_EQ(s.size, MAX_OPEN_FILE_BYTES * 2 + 1 + SAUCE_SIZE);
  try {
    open_file(path.string());
    ADD_FAILURE() << "opened";
  } catch (const OpenError& e) {
    EXPECT_EQ(e.reason(), OpenError::Reason::file);
    EXPECT_EQ(e.problem(), "too large");
  }
  fs::remove(path);
  EXPECT_THROW(probe_file(path.string()), OpenError);
}

TEST(Options, TheColumnsOptionIsOneTo255) {
  OpenOptions o;
  // wide lifts the 80-column limit, so what refuses -1 and 256 is the range of the option itself.
  // That is the caller's mistake and throws invalid_argument, while 255 without wide is refused as
  // an OpenError naming the file.
  o.wide = true;
  for (int columns : {-1, 256}) {
    o.columns = columns;
    EXPECT_THROW(open_bytes("x.ans", bytes("x"), o), std::invalid_argument) << columns;
  }
  o.columns = 255;
  EXPECT_EQ(open_bytes("x.ans", bytes("x"), o).image.columns(), 255);
  o.wide = false;
  try {
    open_bytes("x.ans", bytes("x"), o);
    ADD_FAILURE() << "255 columns on the 80-column screen";
  } catch (const OpenError& e) {
    EXPECT_EQ(std::string(e.what()), "x.ans:1: width 255: wider than the 80 columns of the screen");
  }
}

}  // namespace
}  // namespace art

// Reading the files a user opens: the lenient reading of real .ans files, .bin and text, SAUCE
// records of every shape, and the files that cannot be opened, each with its one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "art/input_file.h"
#include "art/open_file.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Feeds art written as string literals to convert and convert_bin, and files or byte vectors to
// open_file and open_bytes, then checks the cells, SAUCE fields and messages that come back. Free
// helpers build the input: string to bytes, the options of a lenient reading, and a SAUCE record
// laid out byte by byte. Tests that need real paths share a fixture, which makes a temporary
// directory before each test and removes it afterwards. Refusals are caught as exceptions and
// compared by line or wording.
std::vector<std::uint8_t> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

Options lenient() {
  Options o;
  o.lenient = true;
  o.max_rows = MAX_OPEN_ROWS;
  return o;
}

// The offset counts from the start of the 128-byte record, not from a COMNT block before it. The
// text overwrites in place, so it must fit its field or it runs into the next one.
struct Field {
  int offset;
  std::string text;
};

// A SAUCE record with the given fields over a blank one; comments make a COMNT block before it.
std::string sauce(std::vector<Field> fields, const std::vector<std::string>& comments = {}) {
  std::string r(128, '\0');
  std::memcpy(r.data(), "SAUCE00", 7);
  // Bytes 7 to 89 hold the title, author, group and date, which SAUCE pads with spaces. From byte
  // 90 on come binary numbers, which stay 0 unless a field sets them.
  for (int i = 7; i < 90; ++i) r[std::size_t(i)] = ' ';
  for (const Field& f : fields) r.replace(std::size_t(f.offset), f.text.size(), f.text);
  r[104] = char(comments.size());
  std::string block;
  if (!comments.empty()) {
    block = "COMNT";
    // A comment line is exactly 64 bytes: 64 spaces are appended and the result is cut, so "first
    // line" with its 10 characters gets 54 spaces.
    for (const std::string& c : comments) block += (c + std::string(64, ' ')).substr(0, 64);
  }
  return block + r;
}

std::string le16(int v) {
  // Low byte first: 500 is 0x01F4 and gives F4 01. The braces build the string from two chars, so
  // a high byte of 0, as for 80, still counts in the length.
  return {char(v & 0xFF), char(v >> 8)};
}

// Lenient cases, each a piece of art and the cells it must give on row 0 (character, attribute);
// '.' stands for an empty cell. What ansilove draws for each.
struct LenientCase {
  const char* name;
  std::string art;
  std::string chars;
  // May be shorter than chars: cells past its end have just their character compared. Entries
  // under a '.' are placeholders that keep the positions aligned.
  std::vector<std::uint8_t> attrs;
};

TEST(Lenient, ReadsWhatRealFilesHoldAsAnsiloveDoes) {
  // An attribute holds the foreground in its low four bits and the background above them. In the
  // first case 1 and 34 give bright blue, 0x09; the empty parameter in ESC[;31m is skipped instead
  // of resetting, so brightness survives and B is 0x0C. TAB adds 8 to the cursor and does not seek
  // a tab stop: after A it stands in column 1, so B lands in column 9.
  const std::vector<LenientCase> cases = {
      {"empty SGR parameters are skipped", "\x1b[1;;34mA\x1b[;31mB", "AB", {0x09, 0x0C}},
      {"a bare ESC[m changes nothing", "\x1b[1;34mA\x1b[mB", "AB", {0x09, 0x09}},
      {"a lone CR is ignored", "AB\rC", "ABC", {0x07, 0x07, 0x07}},
      {"TAB moves 8 columns on", "A\tB", "A........B", {0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0x07}},
      {"ESC[K draws nothing", "\x1b[44mAB\x1b[1D\x1b[KC", "AC", {0x17, 0x17}},
      {"ESC[?7h and ESC[?7l are skipped", "\x1b[?7hA\x1b[?7lB", "AB", {0x07, 0x07}},
      {"ESC[J other than 2J is skipped", "AB\x1b[JC\x1b[1JD", "ABCD", {7, 7, 7, 7}},
      {"SGR codes without a meaning here are ignored", "\x1b[3;4;31mA", "A", {0x04}},
      {"PabloDraw's 24-bit colours, nearest of the 16",
       "\x1b[1;255;0;0tA\x1b[0;0;0;170tB",
       "AB",
       {0x04, 0x14}},
      {"256 colours, nearest of the 16", "\x1b[38;5;196mA\x1b[48;5;21mB", "AB", {0x04, 0x14}},
      {"RGB colours, nearest of the 16", "\x1b[38;2;250;250;80mA", "A", {0x0E}},
      {"bright colours 90-97", "\x1b[92mA\x1b[0mB", "AB", {0x0A, 0x07}},
      // Read in the VGA's order of colours, not ANSI's (92, green, is the same in both).
      {"bright colours 90-97 in VGA order",
       "\x1b[91mA\x1b[94mB\x1b[96mC\x1b[93mD\x1b[95mE",
       "ABCDE",
       {0x0C, 0x09, 0x0B, 0x0E, 0x0D}},
      {"bright backgrounds 100-107 with iCE colours",
       "\x1b[101mA\x1b[104mB\x1b[106mC\x1a" + sauce({{105, "\x01"}}),
       "ABC",
       {0xC7, 0x97, 0xB7}},
      {"bright backgrounds 100-107 without iCE are the 8",
       "\x1b[101mA\x1b[104mB\x1b[106mC",
       "ABC",
       {0x47, 0x17, 0x37}},
      {"a bright RGB background without iCE takes the nearest of the 8",
       "\x1b[48;2;40;40;250mA",
       "A",
       {0x17}},
      {"position 0 counts as 1, a column beyond 80 as 80",
       "\x1b[0;0HA\x1b[1;99HB",
       "A" + std::string(78, '.') + "B",
       {}},
  };
  for (const LenientCase& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion conv;
    ASSERT_NO_THROW(conv = convert(bytes(c.art), lenient()));
    ASSERT_GE(conv.image.rows(), 1);
    for (std::size_t i = 0; i < c.chars.size(); ++i) {
      const Cell cell = conv.image.at(0, int(i));
      if (c.chars[i] == '.') {
        EXPECT_TRUE(is_empty(cell)) << "column " << i;
      } else {
        EXPECT_EQ(cell.ch, std::uint8_t(c.chars[i])) << "column " << i;
        if (i < c.attrs.size()) {
          EXPECT_EQ(cell.attr, c.attrs[i]) << "column " << i;
        }
      }
    }
  }
}

TEST(Lenient, TheStrictReadingStillRefusesWhatRenderersDisagreeOn) {
  for (const std::string art : {"\x1b[1;;34mA", "\x1b[mA", "AB\rC", "A\tB", "\x1b[KA", "\x1b[?7hA",
                                "\x1b[1;255;0;0tA", "\x1b[0;0HA"}) {
    SCOPED_TRACE(art);
    // Each art must fail without the options and pass with them, so the list pins where the two
    // readings part.
    EXPECT_THROW(convert(bytes(art)), FormatError);
    EXPECT_NO_THROW(convert(bytes(art), lenient()));
  }
}

TEST(Lenient, WhatCannotBeReadIsRefusedWithItsLine) {
  struct Bad {
    std::string art;
    int line;
    const char* says;
  };
  // Seventy digits overflow the number, while seventy semicolons hold no digits and overflow the
  // parameter list, so the two limits are told apart. The last case starts on row 1 and moves down
  // 4294967295, which makes row 4294967296: more than 32 bits hold, so the sum must not wrap.
  for (const Bad& b : std::vector<Bad>{
           {"ok\r\nok\r\n\x1b(B", 3, "not a CSI sequence"},
           {"ok\r\n\x1b[12", 2, "cut off"},
           {"\x1b[" + std::string(70, '1') + "m", 1, "number too large"},
           {"\x1b[" + std::string(70, ';') + "m", 1, "too many parameters"},
           // The row asked for, however far beyond the limit.
           {"ok\r\n\x1b[99999999;1H", 2, "row 99999999,"},
           {"\x1b[4294967295B", 1, "row 4294967296,"},
       }) {
    try {
      convert(bytes(b.art), lenient());
      ADD_FAILURE() << "accepted: " << b.art;
    } catch (const FormatError& e) {
      EXPECT_EQ(e.line(), b.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
    }
  }
}

TEST(Text, EveryByteIsACharacterInLightGrey) {
  Options o = lenient();
  o.text = true;
  // Escape bytes are drawn, not obeyed: a, ESC, [, 1, m and b fill columns 0 to 5, which leaves
  // the cursor in 6 before the TAB. CR LF still ends a row, so d opens row 1.
  const Conversion c = convert(bytes("a\x1b[1mb\tc\r\nd\x01"), o);
  ASSERT_EQ(c.image.rows(), 2);
  EXPECT_EQ(c.image.at(0, 0), (Cell{'a', 0x07}));
  EXPECT_EQ(c.image.at(0, 1), (Cell{0x1B, 0x07}));
  EXPECT_EQ(c.image.at(0, 2), (Cell{'[', 0x07}));
  EXPECT_EQ(c.image.at(0, 14), (Cell{'c', 0x07})) << "TAB moved 8 columns on from column 6";
  EXPECT_EQ(c.image.at(1, 1), (Cell{0x01, 0x07}));
}

// 0x1A is DOS's end of a text file, where a SAUCE record may follow: nothing after it is drawn.
TEST(Text, TheEndOfFileMarkEndsTheText) {
  Options o = lenient();
  o.text = true;
  const Conversion c = convert(bytes("ab\r\ncd\x1a\r\nef"), o);
  // Were the mark passed over, the CR LF after it would open a third row for "ef".
  ASSERT_EQ(c.image.rows(), 2);
  EXPECT_EQ(c.image.at(1, 1), (Cell{'d', 0x07}));
  EXPECT_TRUE(is_empty(c.image.at(1, 2)));
}

TEST(Bin, RowsOf160BytesOrTheWidthItsSauceGives) {
  std::string raw;
  // 324 bytes are two full rows and two cells of a third, so column 2 of row 2 is the first one
  // left empty. Masking with 0x7F makes the values start again from 0 after 128 bytes; row 1
  // starts at byte 160, which holds 32.
  for (int i = 0; i < 160 * 2 + 4; ++i) raw += char(i & 0x7F);
  Conversion c = convert_bin(bytes(raw), lenient());
  EXPECT_EQ(c.image.rows(), 3) << "a short last row is kept";
  EXPECT_EQ(c.image.at(1, 0), (Cell{160 & 0x7F, 161 & 0x7F}));
  EXPECT_TRUE(is_empty(c.image.at(2, 2)));

  // BinaryText of 40 columns (file type 20): two rows of 80 bytes, drawn in the left half.
  const std::string narrow = std::string(160, 'x') + "\x1a" +
                             sauce({{94, "\x05\x14"}, {90, std::string("\xa0\0\0\0", 4)}});
  // For BinaryText the file type is half the width, so 20 means 40 columns of two bytes each. The
  // size field at offset 90 says 160, and its string has an explicit length because a plain
  // literal would end at its first NUL.
  c = convert_bin(bytes(narrow), lenient());
  ASSERT_EQ(c.image.rows(), 2);
  EXPECT_EQ(c.image.at(1, 39).ch, 'x');
  EXPECT_TRUE(is_empty(c.image.at(1, 40)));

  // File type 0x50 is 80, which means 160 columns: twice what the screen holds, so the file is
  // refused instead of being folded.
  const std::string wide = std::string(320, 'x') + sauce({{94, "\x05\x50"}});
  EXPECT_THROW(convert_bin(bytes(wide), lenient()), FormatError);
}

// SAUCE records as real files carry them.
TEST(Sauce, RecordsAreReadRight) {
  const std::string art = "\x1b[0mhi\r\n\x1a";
  struct Record {
    const char* name;
    std::string record;
    std::string title, author, group, date;
    std::vector<std::string> comments;
    // These three come out of the flags byte at offset 105: bit 0 is iCE, bits 1 and 2 the letter
    // spacing, bits 3 and 4 the aspect ratio. So 0x14 gives no iCE, 2 and 2; 0x0B gives iCE, 1 and
    // 1; 0x0C gives no iCE, 2 and 1.
    bool ice;
    int spacing, aspect;
    std::string font;
  };
  const std::vector<Record> records = {
      {"every field",
       sauce({{7, "the bog king"},
              {42, "ozone"},
              {62, "quillmoor"},
              {82, "19970621"},
              {94, "\x01\x01"},
              {96, le16(80)},
              {105, "\x14"},
              {106, "IBM VGA"}}),
       "the bog king",
       "ozone",
       "quillmoor",
       "19970621",
       {},
       false,
       2,
       2,
       "IBM VGA"},
      {"with comments",
       sauce({{7, "t"}, {105, "\x01"}}, {"first line", "second line"}),
       "t",
       "",
       "",
       "",
       {"first line", "second line"},
       true,
       0,
       0,
       ""},
      {"iCE and 8-dot letters",
       sauce({{105, std::string("\x0b", 1)}}),
       "",
       "",
       "",
       "",
       {},
       true,
       1,
       1,
       ""},
      {"9-dot, legacy aspect", sauce({{105, "\x0c"}}), "", "", "", "", {}, false, 2, 1, ""},
      {"missing fields: NUL-padded",
       sauce({{7, std::string("x\0\0\0", 4)}, {42, std::string(20, '\0')}}),
       "x",
       "",
       "",
       "",
       {},
       false,
       0,
       0,
       ""},
      {"another version",
       [] {
         std::string r = sauce({{7, "old"}});
         // Byte 5 is the first digit of the version, so the record now begins SAUCE90; the five
         // letters before it are enough to recognise it.
         r[5] = '9';
         return r;
       }(),
       "old",
       "",
       "",
       "",
       {},
       false,
       0,
       0,
       ""},
  };
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    Conversion c;
    ASSERT_NO_THROW(c = convert(bytes(art + r.record), lenient()));
    ASSERT_TRUE(c.sauce);
    EXPECT_EQ(c.sauce->title, r.title);
    EXPECT_EQ(c.sauce->author, r.author);
    EXPECT_EQ(c.sauce->group, r.group);
    EXPECT_EQ(c.sauce->date, r.date);
    EXPECT_EQ(c.sauce->comments, r.comments);
    EXPECT_EQ(c.sauce->ice_colours(), r.ice);
    EXPECT_EQ(c.sauce->letter_spacing(), r.spacing);
    EXPECT_EQ(c.sauce->aspect_ratio(), r.aspect);
    EXPECT_EQ(c.sauce->font, r.font);
    EXPECT_EQ(c.image.rows(), 1);
  }

  // Without the 0x1A, and with comments announced but no COMNT block: the art is still read.
  Conversion c = convert(bytes("hi" + sauce({{7, "t"}})), lenient());
  EXPECT_EQ(c.image.at(0, 1).ch, 'i');
  EXPECT_EQ(c.image.at(0, 2).ch, 0) << "the record is not part of the art";
  std::string announced = sauce({{7, "t"}});
  // Set after sauce() has written its own count of 0, to announce three comments that no block
  // backs up.
  announced[104] = 3;
  c = convert(bytes(art + announced), lenient());
  ASSERT_TRUE(c.sauce);
  EXPECT_TRUE(c.sauce->comments.empty());

  // Lines that disagree with the art are ignored; a width beyond 80 is refused.
  c = convert(bytes(art + sauce({{98, le16(500)}})), lenient());
  EXPECT_EQ(c.image.rows(), 1);
  try {
    convert(bytes(art + sauce({{94, "\x01\x01"}, {96, le16(132)}})), lenient());
    ADD_FAILURE() << "132 columns accepted";
  } catch (const FormatError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("SAUCE width 132: wider than the 80 columns"),
              std::string::npos)
        << e.what();
  }
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("quillmoor-open-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& content) {
    // The stream is a temporary that dies at the end of this statement, so the file is closed
    // before its path is handed out. Binary mode keeps CR LF as written.
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return (dir_ / name).string();
  }
  // The message open_file refuses the path with, or "" if it opened.
  static std::string refusal(const std::string& path) {
    try {
      open_file(path);
      return "";
    } catch (const OpenError& e) {
      return e.what();
    }
  }
  fs::path dir_;
};

TEST_F(Files, WhatCannotBeOpenedGetsOneClearLine) {
  EXPECT_EQ(refusal((dir_ / "missing.ans").string()),
            (dir_ / "missing.ans").string() + ": cannot open: No such file or directory");
  EXPECT_EQ(refusal(dir_.string()), dir_.string() + ": not a regular file");
  EXPECT_EQ(refusal("/dev/zero"), "/dev/zero: not a regular file") << "never read without end";
  const std::string fifo = (dir_ / "fifo.ans").string();
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a
  // regression here would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(refusal(fifo), fifo + ": not a regular file") << "never waits for a writer";
  // A file that opens but draws nothing is refused for its content, so the message carries a line
  // number; the refusals above concern the path itself and have none.
  EXPECT_EQ(refusal(write("empty.ans", "")),
            (dir_ / "empty.ans").string() + ":1: the art draws nothing (no rows)");
  const std::string bad = write("bad.ans", "one\r\ntwo\r\n\x1b(0");
  EXPECT_EQ(refusal(bad), bad +
                              ":3: ESC 0x28 is not a CSI sequence (only ESC[ sequences are "
                              "understood)");
}

TEST_F(Files, AnUnreadableFileIsNamed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file (the CLI test covers it)";
  const std::string path = write("locked.ans", "x");
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(refusal(path), path + ": cannot open: Permission denied");
}

TEST_F(Files, TheKindComesFromTheExtensionAndTheFileIsNeverChanged) {
  EXPECT_EQ(kind_of("a/b/PIC.BIN"), FileKind::bin);
  EXPECT_EQ(kind_of("x.Asc"), FileKind::text);
  EXPECT_EQ(kind_of("x.txt"), FileKind::text);
  EXPECT_EQ(kind_of("x.ans"), FileKind::ansi);
  EXPECT_EQ(kind_of("noext"), FileKind::ansi);
  const std::string content = "\x1b[1;;34mhello\tworld\r\n";
  const std::string path = write("pic.ans", content);
  const auto before = fs::last_write_time(path);
  const OpenedFile f = open_file(path);
  EXPECT_EQ(f.image.rows(), 1);
  // hello ends in column 4, so the TAB goes from column 5 to 13. The empty parameter in the art
  // also shows that open_file reads leniently.
  EXPECT_EQ(f.image.at(0, 13).ch, 'w');
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  EXPECT_EQ(fs::last_write_time(path), before);
}

TEST_F(Files, TheReaderStopsAtItsLimit) {
  const std::string path = write("big.bin", std::string(1000, 'x'));
  EXPECT_EQ(read_input_file(path, 1000).size(), 1000u);
  try {
    // A file of exactly the limit is allowed; one byte more makes the reader throw instead of
    // returning the first 999 bytes.
    read_input_file(path, 999);
    ADD_FAILURE() << "read beyond the limit";
  } catch (const InputFileError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": too large");
  }
}

// Bytes a browser hands over are read by the very rules a path's are: the name stands for the path.
TEST_F(Files, BytesInMemoryReadAsTheFileWould) {
  const std::string content = "\x1b[1;;34mhello\tworld\r\n\x1b[0;5;41m!" + std::string(1, '\x1a') +
                              sauce({{90, le16(80)}, {96, le16(2)}});
  const OpenedFile from_path = open_file(write("pic.ans", content));
  const OpenedFile from_bytes = open_bytes("pic.ans", bytes(content));
  EXPECT_EQ(from_bytes.path, "pic.ans");
  ASSERT_EQ(from_bytes.image.rows(), from_path.image.rows());
  for (int r = 0; r < from_path.image.rows(); ++r) {
    for (int c = 0; c < 80; ++c) {
      EXPECT_EQ(from_bytes.image.at(r, c).ch, from_path.image.at(r, c).ch) << r << "," << c;
      EXPECT_EQ(from_bytes.image.at(r, c).attr, from_path.image.at(r, c).attr) << r << "," << c;
    }
  }
  EXPECT_EQ(from_bytes.sauce.has_value(), from_path.sauce.has_value());
  EXPECT_EQ(open_bytes("PIC.BIN", bytes(std::string(160, 'x'))).kind, FileKind::bin);
  // Refusals name the file as given, with the line for what it holds.
  const auto refusal = [](const std::string& name, const std::vector<std::uint8_t>& b) {
    try {
      open_bytes(name, b);
      // Both returns have to be std::string, because the lambda's return type is deduced from
      // them. Inside this test its name also hides the fixture's helper.
      return std::string();
    } catch (const OpenError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(refusal("empty.ans", {}), "empty.ans:1: the art draws nothing (no rows)");
  EXPECT_EQ(refusal("bad.ans", bytes("one\r\n\x1b(0")),
            "bad.ans:2: ESC 0x28 is not a CSI sequence (only ESC[ sequences are understood)");
  EXPECT_EQ(refusal("big.bin", std::vector<std::uint8_t>(MAX_OPEN_FILE_BYTES + 1, 'x')),
            "big.bin: too large");
}

}  // namespace
}  // namespace art

// Debian's ansilove as the oracle of every reading of art, in four ways:
//
// - The pack's converter: ansilove renders each art source of the pack and each fixture of what
//   editors save, and the .bin that quillmoor-art makes of it; the two pictures must agree pixel
//   for pixel.
// - The viewer's lenient reading: ansilove renders each of the fixtures of what real files hold,
//   and the .bin of the cells the reading makes of it, likewise.
// - Every format: ansilove's picture of each format fixture is read back into characters and
//   colours, cell by cell, to compare with the cells, palette and font this reader decodes from
//   the same file. The fixtures' fonts give every glyph a pattern of its own whose first dot is
//   lit and second dark, and their palettes make every colour differ, so a cell's picture names
//   its glyph, foreground and background. For the formats drawn with the console font,
//   ansilove's own glyphs are learnt first from a picture of all 256 characters. Where ansilove
//   reads a construct another way, the fixture is compared with the picture of a twin instead:
//   PCBoard with @POS:nn@ and ANSI sequences (which ansilove draws as text) against the same
//   cells written as ANSI, UTF-8 art against its code page 437 twin.
// - Every format drawn whole: quillmoor-art png of the format fixtures marked "pixels" against
//   ansilove's picture, pixel for pixel: those that carry their own font and palette (XBin plain,
//   compressed, of 512 characters, of 1, 8 and 32 lines; ArtWorx; iCE Draw), and those drawn in
//   the console font only in the characters that ansilove's font and the VGA's draw alike
//   (TundraDraw in colours the DAC holds exactly, a .bin of 160 columns); a PCBoard file against
//   quillmoor-art png of its twin written as ANSI.
//
// ansilove sizes an .ans picture by the last row the art writes on and ignores the SAUCE lines
// field, while a .bin shows every row the image stores: in the pixel comparisons the rows both
// show must be identical, and the .bin's further rows are the image's unwritten rows and black.
//
// Needs the apt package ansilove: skips without it, and fails without it when CI is set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/ansi.h"
#include "art/open_file.h"
#include "fixtures.h"
#include "pack/pack.h"
#include "support/png_decode.h"
#include "support/process.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using fixtures::Fixture;

constexpr int DOTS = 8;  // ansilove draws 8-dot cells unless told -b 9

using Rgb = std::array<std::uint8_t, 3>;

Rgb widened(Rgb6 c) {
  const auto w = [](std::uint8_t v) { return std::uint8_t((v << 2) | (v >> 4)); };
  return {w(c.r), w(c.g), w(c.b)};
}

long distance(const Rgb& a, const Rgb& b) {
  long d = 0;
  for (std::size_t i = 0; i < 3; ++i) d += (long(a[i]) - b[i]) * (long(a[i]) - b[i]);
  return d;
}

// Glyph bitmaps (one byte a scan line) and the glyph numbers that draw each.
struct Glyphs {
  int height = 16;
  std::vector<std::vector<std::uint8_t>> bits;  // by glyph number
  std::map<std::vector<std::uint8_t>, std::set<int>> numbers;

  void add(int number, std::vector<std::uint8_t> b) {
    numbers[b].insert(number);
    if (std::size_t(number) >= bits.size()) bits.resize(std::size_t(number) + 1);
    bits[std::size_t(number)] = std::move(b);
  }
};

Glyphs glyphs_of(const Font& f) {
  Glyphs g;
  g.height = f.height;
  for (int i = 0; i < f.glyphs; ++i) {
    const auto bits = f.glyph(i);
    g.add(i, {bits.begin(), bits.end()});
  }
  return g;
}

// What ansilove's picture shows in one cell: the glyphs that draw its pattern in one colour on
// the other. A pattern and its inverse may both be glyphs (▀ and ▄): then both readings.
struct Reading {
  std::set<int> glyphs;
  Rgb fg{}, bg{};
};
struct Seen {
  std::vector<Reading> readings;
  bool one_colour = false;  // the cell is all one colour: a blank glyph, a full one, or fg == bg
  Rgb only{};
};

std::optional<Seen> read_cell(const support::Picture& p, const Glyphs& g, int row, int col) {
  std::vector<Rgb> px;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < DOTS; ++x) {
      const std::uint8_t* v = p.pixel(col * DOTS + x, row * g.height + y);
      px.push_back({v[0], v[1], v[2]});
    }
  }
  std::set<Rgb> colours(px.begin(), px.end());
  if (colours.size() == 1) return Seen{{}, true, px[0]};
  if (colours.size() != 2) return std::nullopt;
  Seen seen;
  for (const Rgb& fg : colours) {
    std::vector<std::uint8_t> bits(std::size_t(g.height));
    for (std::size_t i = 0; i < px.size(); ++i) {
      if (px[i] == fg) bits[i / DOTS] |= std::uint8_t(0x80 >> (i % DOTS));
    }
    const auto it = g.numbers.find(bits);
    if (it == g.numbers.end()) continue;
    const Rgb bg = *colours.begin() == fg ? *colours.rbegin() : *colours.begin();
    seen.readings.push_back({it->second, fg, bg});
  }
  if (seen.readings.empty()) return std::nullopt;
  return seen;
}

// How our reading draws a cell, in ansilove's terms.
struct Drawn {
  int glyph;
  Rgb fg, bg;
};

class Comparison {
 public:
  // bg_bits 4: bit 7 of an attribute is drawn as part of the background; 3: it blinks.
  Comparison(const OpenedFile& f, const Glyphs& g, int bg_bits, bool true_colour)
      : f_(f), g_(g), bg_bits_(bg_bits), true_colour_(true_colour) {}

  Drawn drawn(Cell c) const {
    const Palette& p = f_.palette ? *f_.palette : BIOS_PALETTE;
    const bool second_set = f_.font && f_.font->glyphs == 512 && (c.attr & 0x08);
    // Without iCE colours ansilove takes 8 off the backgrounds 9-15 of blinking cells, but draws
    // background 8 (black, blinking) as dark grey.
    int bg = c.attr >> 4;
    if (bg_bits_ == 3 && bg > 8) bg -= 8;
    return {c.ch + (second_set ? 256 : 0), widened(p[c.attr & 15]), widened(p[std::size_t(bg)])};
  }

  // ansilove's colour as our palette holds it: itself, or for true colours the nearest entry.
  Rgb ours(const Rgb& seen) const {
    if (!true_colour_ || !f_.palette) return seen;
    Rgb best = widened((*f_.palette)[0]);
    for (Rgb6 c : *f_.palette) {
      if (distance(seen, widened(c)) < distance(seen, best)) best = widened(c);
    }
    return best;
  }

  // Empty if the cell agrees, else what differs.
  std::string check(const Seen& seen, Cell c) const {
    const Drawn d = drawn(c);
    const auto& bits = g_.bits.at(std::size_t(d.glyph));
    const bool blank = std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0; });
    const bool full =
        std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0xFF; });
    if (seen.one_colour) {
      const Rgb only = ours(seen.only);
      if ((blank && d.bg == only) || (full && d.fg == only) || (d.fg == only && d.bg == only)) {
        return "";
      }
      return "one colour where ours draws glyph " + std::to_string(d.glyph) + " in two";
    }
    std::string problem;
    for (const Reading& r : seen.readings) {
      if (!r.glyphs.count(d.glyph)) {
        problem =
            "glyph " + std::to_string(*r.glyphs.begin()) + ", ours " + std::to_string(d.glyph);
      } else if (ours(r.fg) != d.fg) {
        problem = "another foreground";
      } else if (ours(r.bg) != d.bg) {
        problem = "another background";
      } else {
        return "";
      }
    }
    return problem;
  }

 private:
  const OpenedFile& f_;
  const Glyphs& g_;
  int bg_bits_;
  bool true_colour_;
};

std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

class AnsiloveOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    ansilove_ = find_in_path("ansilove");
    if (ansilove_.empty()) {
      // On a developer's machine the oracle may be missing; in CI it must run.
      if (std::getenv("CI"))
        FAIL() << "ansilove is not installed (apt package ansilove) and CI is set";
      GTEST_SKIP() << "ansilove is not installed (apt package ansilove)";
    }
    dir_ = fs::temp_directory_path() / ("quillmoor-oracle-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // ansilove's picture of `file` with the options given ("-t xb -c 80"); empty with `error` set
  // if it refuses the file.
  support::Picture render(const fs::path& file, const std::string& options, std::string& error) {
    std::vector<std::string> args = {ansilove_, "-q"};
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    const fs::path out = dir_ / "out.png";
    fs::remove(out);
    args.insert(args.end(), {"-o", out.string(), file.string()});
    const support::ProcessResult r = support::run_process(args);
    if (r.status != 0) {
      error = "ansilove: " + r.err;
      return {};
    }
    return support::decode_png(out, error);
  }

  // quillmoor-art png's picture of a format fixture.
  support::Picture art_png(const std::string& name, std::string& error) {
    const fs::path out = dir_ / (name + ".png");
    const support::ProcessResult r = support::run_process(
        {QUILLMOOR_ART_TOOL, "png", (fixtures::dir() / name).string(), out.string()});
    if (r.status != 0) {
      error = "quillmoor-art: " + r.err;
      return {};
    }
    return support::decode_png(out, error);
  }

  // The art and the .bin of its cells, both rendered 9 dots a cell: the rows the art's picture
  // shows must equal the .bin's, and the .bin's further rows must be black.
  void expect_bin_renders_as(const fs::path& art, const std::vector<std::uint8_t>& bin, bool ice) {
    const fs::path bin_file = dir_ / (art.stem().string() + ".bin");
    std::ofstream(bin_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
    const std::string options = ice ? "-b 9 -i" : "-b 9";
    std::string error;
    const support::Picture a = render(art, options, error);
    ASSERT_EQ(error, "");
    const support::Picture b = render(bin_file, options + " -c 80", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(a.width, 720);
    ASSERT_EQ(b.width, 720);
    ASSERT_EQ(static_cast<std::size_t>(b.height / 16 * 160), bin.size());
    ASSERT_LE(a.height, b.height) << "the art draws on rows the .bin does not have";
    static const std::uint8_t BLACK[4] = {0, 0, 0, 255};
    long differing = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const std::uint8_t* pa = y < a.height ? a.pixel(x, y) : BLACK;
        if (!std::equal(pa, pa + 4, b.pixel(x, y)) && differing++ == 0) first_x = x, first_y = y;
      }
    }
    EXPECT_EQ(differing, 0) << "first at pixel " << first_x << "," << first_y << " (cell column "
                            << first_x / 9 << ", row " << first_y / 16 << ")";
  }

  // ansilove's console font, from its picture of every character lit on black.
  const Glyphs& console_font() {
    if (!console_.bits.empty()) return console_;
    std::vector<std::uint8_t> bin;
    for (int i = 0; i < 320; ++i) bin.insert(bin.end(), {std::uint8_t(i < 256 ? i : 0), 0x0F});
    const fs::path file = dir_ / "glyphs.bin";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
    std::string error;
    const support::Picture p = render(file, "-t bin -c 80", error);
    if (p.width != 80 * DOTS) {
      ADD_FAILURE() << "ansilove's glyphs: " << error;
      return console_;
    }
    for (int ch = 0; ch < 256; ++ch) {
      std::vector<std::uint8_t> b(16);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < DOTS; ++x) {
          const std::uint8_t* px = p.pixel((ch % 80) * DOTS + x, (ch / 80) * 16 + y);
          if (px[0] > 128) b[std::size_t(y)] |= std::uint8_t(0x80 >> x);
        }
      }
      console_.add(ch, std::move(b));
    }
    return console_;
  }

  std::string ansilove_;
  fs::path dir_;
  Glyphs console_;
};

TEST_F(AnsiloveOracle, PackBinRendersAsTheSourceDoes) {
  std::vector<fs::path> sources;
  for (const pack::PackImage& p : pack::IMAGES) {
    sources.push_back(fs::path(QUILLMOOR_CONTENT_DIR) / (std::string(p.stem) + ".ans"));
  }
  for (const char* name : fixtures::EDITOR_FORMS) sources.push_back(fixtures::committed() / name);
  for (const fs::path& source : sources) {
    SCOPED_TRACE(source.string());
    const fs::path bin = dir_ / (source.stem().string() + "-tool.bin");
    const support::ProcessResult tool =
        support::run_process({QUILLMOOR_ART_TOOL, "bin", source.string(), bin.string()});
    ASSERT_EQ(tool.status, 0) << tool.err;
    std::ifstream in(bin, std::ios::binary);
    const std::vector<std::uint8_t> cells{std::istreambuf_iterator<char>(in), {}};
    std::ifstream art(source, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(art), {}};
    const Conversion conv = convert(bytes);
    expect_bin_renders_as(source, cells, conv.sauce && conv.sauce->ice_colours());
  }
}

TEST_F(AnsiloveOracle, OpenedFileCellsRenderAsTheFileDoes) {
  for (const char* name : fixtures::LENIENT_ART) {
    SCOPED_TRACE(name);
    const OpenedFile f = open_file((fixtures::committed() / name).string());
    ASSERT_EQ(f.image.columns(), 80);
    expect_bin_renders_as(fixtures::committed() / name, f.image.to_bin(), f.ice);
  }
}

TEST_F(AnsiloveOracle, EveryFormatDrawsTheCellsThisReaderDecodes) {
  const std::vector<Fixture> all = fixtures::all_fixtures();
  const auto find = [&](const std::string& name) -> const Fixture& {
    for (const Fixture& f : all) {
      if (f.name == name) return f;
    }
    throw std::runtime_error("no fixture " + name);
  };
  int compared = 0;
  for (const Fixture& f : all) {
    if (!f.has("oracle")) continue;
    SCOPED_TRACE(f.name);
    const OpenedFile ours = fixtures::open_fixture(f);
    // The file itself, or its twin, as ansilove reads it.
    std::string oracle = f.get("oracle");
    const Fixture* drawn = &f;
    if (oracle.rfind("twin=", 0) == 0) {
      drawn = &find(oracle.substr(5));
      oracle = drawn->get("oracle");
    }
    std::string error;
    const support::Picture p = render(fixtures::dir() / drawn->name, oracle, error);
    ASSERT_EQ(error, "");
    const Glyphs glyphs = ours.font ? glyphs_of(*ours.font) : console_font();
    ASSERT_FALSE(glyphs.bits.empty());
    ASSERT_EQ(p.width, ours.image.columns() * DOTS);
    const int rows = p.height / glyphs.height;
    // ansilove leaves out a last row it cannot fill or that a TundraDraw cursor move leads to;
    // every row it draws must agree.
    EXPECT_GE(rows, ours.image.rows() - 1);
    ASSERT_LE(rows, ours.image.rows());
    const Comparison compare(ours, glyphs, std::stoi(drawn->get("bg_bits")),
                             ours.kind == FileKind::tundra);
    int wrong = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < ours.image.columns(); ++c) {
        const std::optional<Seen> seen = read_cell(p, glyphs, r, c);
        const std::string problem =
            seen ? compare.check(*seen, ours.image.at(r, c)) : "a pattern no glyph draws";
        if (!problem.empty() && ++wrong <= 3) {
          ADD_FAILURE() << "row " << r << " column " << c << ": " << problem;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "cells that differ";
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// The first pixel of the top `height` lines at which two pictures of one width differ, as
// "x, y", or empty.
std::string first_difference(const support::Picture& a, const support::Picture& b, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!std::equal(a.pixel(x, y), a.pixel(x, y) + 3, b.pixel(x, y))) {
        return std::to_string(x) + ", " + std::to_string(y);
      }
    }
  }
  return "";
}

TEST_F(AnsiloveOracle, QuillmoorArtPngDrawsWhatAnsiloveDraws) {
  int compared = 0;
  for (const Fixture& f : fixtures::all_fixtures()) {
    if (!f.has("pixels")) continue;
    SCOPED_TRACE(f.name);
    const std::string how = f.get("pixels");
    std::string error;
    const support::Picture mine = art_png(f.name, error);
    ASSERT_EQ(error, "");
    const bool twin = how.rfind("twin=", 0) == 0;
    const support::Picture theirs =
        twin ? art_png(how.substr(5), error) : render(fixtures::dir() / f.name, how, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mine.width, std::stoi(f.get("columns")) * std::stoi(f.get("dots")));
    ASSERT_EQ(mine.width, theirs.width);
    // ansilove leaves out a last row that a TundraDraw cursor move leads to; it draws no other
    // picture shorter than ours.
    if (f.get("kind") == "TundraDraw") {
      EXPECT_GE(theirs.height, mine.height - 16);
      EXPECT_LE(theirs.height, mine.height);
    } else {
      EXPECT_EQ(theirs.height, mine.height);
    }
    EXPECT_EQ(first_difference(mine, theirs, std::min(mine.height, theirs.height)), "");
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace art

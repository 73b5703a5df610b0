// Every format the reader takes, against what fixtures/make_format_fixtures.py wrote: the cells,
// the width, the file's own palette and font, the dot width, the iCE reading and the notes; and
// every file it must refuse, with the place and the problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "art/open_file.h"
#include "fixtures.h"

namespace art {
namespace {

using fixtures::Fixture;

std::string hex(std::span<const Rgb6> p) {
  std::string out;
  char b[3];
  for (Rgb6 c : p) {
    for (std::uint8_t v : {c.r, c.g, c.b}) {
      std::snprintf(b, sizeof b, "%02x", v);
      out += b;
    }
  }
  return out;
}

std::string cell_text(Cell c) {
  char b[16];
  std::snprintf(b, sizeof b, "%02x/%02x", c.ch, c.attr);
  return b;
}

void expect_reads_as_written(const Fixture& f, const OpenedFile& got) {
  EXPECT_EQ(kind_name(got.kind), f.get("kind"));
  EXPECT_EQ(got.ice, f.get("ice") == "1");
  EXPECT_EQ(got.dots, std::stoi(f.get("dots")));
  ASSERT_EQ(got.image.columns(), std::stoi(f.get("columns")));
  ASSERT_EQ(got.image.rows(), std::stoi(f.get("rows")));
  const std::vector<std::uint8_t> want = fixtures::read_bytes(fixtures::dir() / f.get("cells"));
  ASSERT_EQ(want.size(), got.image.cells().size() * 2);
  int wrong = 0;
  for (std::size_t i = 0; i < got.image.cells().size(); ++i) {
    const Cell w{want[2 * i], want[2 * i + 1]};
    const Cell g = got.image.cells()[i];
    if (g != w && ++wrong <= 3) {
      ADD_FAILURE() << "row " << i / std::size_t(got.image.columns()) << " column "
                    << i % std::size_t(got.image.columns()) << ": " << cell_text(g) << ", want "
                    << cell_text(w);
    }
  }
  EXPECT_EQ(wrong, 0) << "cells that differ";

  if (f.get("palette") == "none") {
    EXPECT_FALSE(got.palette.has_value());
  } else {
    ASSERT_TRUE(got.palette.has_value());
    EXPECT_EQ(hex(*got.palette), f.get("palette"));
  }
  if (f.get("font") == "none") {
    EXPECT_FALSE(got.font.has_value());
  } else {
    ASSERT_TRUE(got.font.has_value());
    const std::string font_field = f.get("font");
    const std::size_t x = font_field.find('x'), colon = font_field.find(':');
    EXPECT_EQ(got.font->height, std::stoi(font_field.substr(0, x)));
    EXPECT_EQ(got.font->glyphs, std::stoi(font_field.substr(x + 1, colon - x - 1)));
    EXPECT_EQ(got.font->bits, fixtures::read_bytes(fixtures::dir() / font_field.substr(colon + 1)));
  }
  EXPECT_EQ(got.notes, f.all("note"));
  if (f.has("sauce_comments")) {
    ASSERT_TRUE(got.sauce.has_value());
    std::string comments;
    for (const std::string& c : got.sauce->comments) comments += (comments.empty() ? "" : "|") + c;
    EXPECT_EQ(comments, f.get("sauce_comments")) << "every comment line kept";
    EXPECT_EQ(got.sauce->letter_spacing(), std::stoi(f.get("sauce_letter_spacing")));
    EXPECT_EQ(got.sauce->aspect_ratio(), std::stoi(f.get("sauce_aspect")));
    EXPECT_EQ(got.sauce->font, f.get("sauce_font"));
  }
}

TEST(Formats, EveryFileReadsAsTheGeneratorWroteIt) {
  int read = 0;
  for (const Fixture& f : fixtures::all_fixtures()) {
    if (!f.good()) continue;
    SCOPED_TRACE(f.name);
    try {
      expect_reads_as_written(f, fixtures::open_fixture(f));
    } catch (const OpenError& e) {
      ADD_FAILURE() << "refused: " << e.what();
    }
    ++read;
  }
  EXPECT_GT(read, 0) << "no fixtures in " << fixtures::dir();
}

TEST(Formats, WhatBreaksAFormatOrALimitIsRefusedWithItsPlace) {
  for (const Fixture& f : fixtures::all_fixtures()) {
    if (f.good()) continue;
    SCOPED_TRACE(f.name);
    const std::string path = (fixtures::dir() / f.name).string();
    try {
      fixtures::open_fixture(f);
      ADD_FAILURE() << "opened";
    } catch (const OpenError& e) {
      // "PATH:OFFSET: problem" or "PATH:LINE: problem" for what the file holds, "PATH:
      // problem" for a file that is no picture; the problem alone for a list to show.
      const bool content = f.get("reason") == "content";
      const std::string error = f.get("error");
      EXPECT_EQ(std::string(e.what()), path + (content ? ":" : ": ") + error);
      EXPECT_EQ(e.reason(), content ? OpenError::Reason::content : OpenError::Reason::not_picture);
      EXPECT_EQ(e.problem(), content ? error.substr(error.find(": ") + 2) : error);
    }
  }
}

// A list reads only each file's ends: the kind and the reason it gives are those of the opening.
TEST(Formats, TheEndsOfAFileTellItsKindAsOpeningItDoes) {
  for (const Fixture& f : fixtures::all_fixtures()) {
    SCOPED_TRACE(f.name);
    const FileSummary s = probe_file((fixtures::dir() / f.name).string());
    const std::vector<std::uint8_t> bytes = fixtures::read_bytes(fixtures::dir() / f.name);
    EXPECT_EQ(s.size, bytes.size());
    const FileSummary in_memory = probe_bytes(f.name, bytes);
    EXPECT_EQ(in_memory.kind, s.kind);
    EXPECT_EQ(in_memory.not_picture, s.not_picture);
    if (f.get("reason") == "not_picture") {
      EXPECT_EQ(s.not_picture, f.get("error"));
    } else {
      EXPECT_EQ(s.not_picture, "");
      if (f.good()) {
        EXPECT_EQ(kind_name(s.kind), f.get("kind"));
      }
    }
  }
}

// Bytes in memory (a pack's member, a browser's file) read as the file does.
TEST(Formats, BytesInMemoryReadAsTheFile) {
  for (const Fixture& f : fixtures::all_fixtures()) {
    if (!f.good()) continue;
    SCOPED_TRACE(f.name);
    const OpenedFile from_file = fixtures::open_fixture(f);
    const std::vector<std::uint8_t> bytes = fixtures::read_bytes(fixtures::dir() / f.name);
    const OpenedFile from_bytes = open_bytes(f.name, bytes, fixtures::options_of(f));
    EXPECT_EQ(from_bytes.path, f.name);
    EXPECT_EQ(from_bytes.kind, from_file.kind);
    EXPECT_TRUE(std::equal(from_bytes.image.cells().begin(), from_bytes.image.cells().end(),
                           from_file.image.cells().begin(), from_file.image.cells().end()));
    EXPECT_EQ(from_bytes.palette, from_file.palette);
    EXPECT_EQ(from_bytes.font, from_file.font);
  }
}

}  // namespace
}  // namespace art

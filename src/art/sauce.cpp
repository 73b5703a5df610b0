#include "art/sauce.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "art/error.h"

namespace art {
namespace {

int line_at(std::span<const std::uint8_t> file, std::size_t offset) {
  return 1 + static_cast<int>(std::count(file.begin(), file.begin() + offset, '\n'));
}

// SAUCE strings are space- or NUL-padded.
std::string field(std::span<const std::uint8_t> bytes) {
  std::string s(bytes.begin(), bytes.end());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

SplitFile finish(std::span<const std::uint8_t> file, SplitFile& out,
                 std::span<const std::uint8_t>::iterator end_mark, std::size_t block, Sauce s,
                 bool lenient) {
  out.sauce_line = line_at(file, block);
  out.block_start = block;
  // The art ends at the 0x1A in front of the SAUCE data. Without it a renderer that trusts the
  // mark and one that cuts the record off would disagree on the last byte of the art.
  if (static_cast<std::size_t>(end_mark - file.begin()) >= block) {
    if (!lenient) {
      throw FormatError(out.sauce_line, "SAUCE record without the 0x1A end-of-file mark before it");
    }
    out.art = file.first(block);
  }
  out.sauce = std::move(s);
  return out;
}

SplitFile split(std::span<const std::uint8_t> file, bool lenient) {
  SplitFile out;
  auto end_mark = std::find(file.begin(), file.end(), END_OF_FILE);
  out.art = file.first(static_cast<std::size_t>(end_mark - file.begin()));

  if (file.size() < SAUCE_SIZE ||
      std::memcmp(file.data() + file.size() - SAUCE_SIZE, "SAUCE", 5) != 0) {
    // No record at the end. One that starts after the end-of-file mark but was cut short would
    // otherwise vanish without a word, with its line count and flags.
    static constexpr std::uint8_t ID[] = {'S', 'A', 'U', 'C', 'E'};
    const auto found = std::search(end_mark, file.end(), std::begin(ID), std::end(ID));
    // Files of other tools carry all sorts after the mark; what is not a record is not read.
    if (found != file.end() && !lenient) {
      const auto offset = static_cast<std::size_t>(found - file.begin());
      throw FormatError(line_at(file, offset),
                        "SAUCE record cut short or not at the end of the file (" +
                            std::to_string(file.size() - offset) + " bytes where a record has " +
                            std::to_string(SAUCE_SIZE) + ")");
    }
    return out;
  }
  const std::size_t at = file.size() - SAUCE_SIZE;
  const std::uint8_t* r = file.data() + at;

  const int line = line_at(file, at);
  if (!lenient && std::memcmp(r + 5, "00", 2) != 0) {
    throw FormatError(line, "SAUCE record of unknown version");
  }

  Sauce s;
  s.title = field({r + 7, 35});
  s.author = field({r + 42, 20});
  s.group = field({r + 62, 20});
  s.date = field({r + 82, 8});
  s.file_size = le32(r + 90);
  s.data_type = r[94];
  s.file_type = r[95];
  s.width = le16(r + 96);
  s.lines = le16(r + 98);
  s.comment_lines = r[104];
  s.flags = r[105];
  s.font = field({r + 106, 22});

  std::size_t block = at;
  if (s.comment_lines > 0) {
    const std::size_t size = 5 + COMMENT_LINE_SIZE * s.comment_lines;
    if (size > at || std::memcmp(file.data() + at - size, "COMNT", 5) != 0) {
      if (lenient) {
        s.comment_lines = 0;
        return finish(file, out, end_mark, at, std::move(s), lenient);
      }
      throw FormatError(line, "SAUCE announces " + std::to_string(s.comment_lines) +
                                  " comment line(s) but no COMNT block stands before it");
    }
    block = at - size;
    for (int i = 0; i < s.comment_lines; ++i) {
      s.comments.push_back(
          field(file.subspan(block + 5 + COMMENT_LINE_SIZE * i, COMMENT_LINE_SIZE)));
    }
  }
  return finish(file, out, end_mark, block, std::move(s), lenient);
}

}  // namespace

SplitFile split_sauce(std::span<const std::uint8_t> file) {
  return split(file, false);
}

SplitFile split_sauce_lenient(std::span<const std::uint8_t> file) {
  return split(file, true);
}

std::size_t sauce_block_start(std::span<const std::uint8_t> file) {
  const SplitFile s = split(file, true);
  return s.sauce ? s.block_start : file.size();
}

}  // namespace art

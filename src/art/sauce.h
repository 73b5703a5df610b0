// The SAUCE record that ANSI editors append after the 0x1A end-of-file mark, with its optional
// COMNT block of 64-byte comment lines in front of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace art {

inline constexpr std::size_t SAUCE_SIZE = 128;
inline constexpr std::size_t COMMENT_LINE_SIZE = 64;
inline constexpr std::uint8_t END_OF_FILE = 0x1A;

struct Sauce {
  std::string title;
  std::string author;
  std::string group;
  std::string date;
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 0;
  std::uint8_t file_type = 0;
  std::uint16_t width = 0;  // TInfo1 of a character file
  std::uint16_t lines = 0;  // TInfo2 of a character file
  std::uint8_t comment_lines = 0;
  std::uint8_t flags = 0;
  std::string font;
  std::vector<std::string> comments;

  // Bit 0 of TFlags: attribute bit 7 selects a bright background instead of blink.
  bool ice_colours() const { return (flags & 0x01) != 0; }
  // Bits 1-2 of TFlags: letter spacing, 1 for 8-dot cells, 2 for 9-dot, 0 when not given.
  int letter_spacing() const { return (flags >> 1) & 0x03; }
  // Bits 3-4 of TFlags: aspect ratio, 1 for the stretched pixels of a CRT, 2 for square ones.
  int aspect_ratio() const { return (flags >> 3) & 0x03; }
};

// A file split into the art bytes and what follows them.
struct SplitFile {
  std::span<const std::uint8_t> art;  // everything before the first 0x1A (or the whole file)
  std::optional<Sauce> sauce;
  int sauce_line = 0;           // source line on which the COMNT block or SAUCE record starts
  std::size_t block_start = 0;  // byte offset of the COMNT block or SAUCE record
};

// Throws FormatError when a SAUCE record is present but inconsistent.
SplitFile split_sauce(std::span<const std::uint8_t> file);

// The reading of files other tools wrote: a record of another version is read as version 00,
// a record without the 0x1A mark before it ends the art where its block starts, and a COMNT
// block that is not there only loses the comments.
SplitFile split_sauce_lenient(std::span<const std::uint8_t> file);

// Where the COMNT block or SAUCE record starts (the file's size when there is none), for formats
// whose data may hold the byte 0x1A.
std::size_t sauce_block_start(std::span<const std::uint8_t> file);

}  // namespace art

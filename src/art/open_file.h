// Opening a picture file a user names: read bounded, its kind told from its bytes, its SAUCE and
// its name, decoded, refused with one line that says where and what is wrong. The file itself is
// only ever read.
//
// What a caller does with what it gets:
// - image: image.columns() x image.rows() cells. With the default options every picture comes
//   out exactly 80 columns wide (a narrower one with empty cells on its right), and a wider one
//   is refused ("SAUCE width 132: wider than the 80 columns of the screen"): what the 80-column
//   page viewer shows. With OpenOptions::wide a picture keeps its own width, up to MAX_COLUMNS.
// - palette: when set, load colour n into the DAC entry that attribute palette register n
//   selects (see Palette) when the page opens, and the release's colours back on leaving it.
// - font: when set, load it into the VGA's font memory (plane 2, 32 bytes a glyph; a 512-glyph
//   font as two maps, picked by attribute bit 3) with its height as the character height.
// - dots: 8 or 9 dot cells (the sequencer's clocking mode and the clock it goes with).
// - ice: attribute bit 7 as bright background (the attribute controller's blink bit off).
// - notes: show them in the panel, one line each.
// A list of many files reads only each file's ends with probe_file(), and opens one when asked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "art/ansi.h"
#include "art/artwork.h"
#include "art/sniff.h"

namespace art {

// The tallest picture a user may open: the viewer's 16-bit scroll position holds
// 4,096 x 16 - 400 scanlines.
inline constexpr int MAX_OPEN_ROWS = 4096;
// Far above what 4,096 rows of art with a colour code in front of every cell take.
inline constexpr std::size_t MAX_OPEN_FILE_BYTES = std::size_t{32} << 20;

struct OpenOptions {
  // The picture keeps its own width (up to MAX_COLUMNS) instead of being fitted to the screen's
  // 80 columns; a .bin without a width is read at 160 columns, as renderers read it.
  bool wide = false;
  // The width, 1 to MAX_COLUMNS, to read a file at that gives none of its own (no SAUCE width;
  // not XBin, ArtWorx or iCE Draw, whose headers give it); 0: 80 (.bin: see `wide`).
  int columns = 0;
};

struct OpenedFile : Artwork {
  std::string path;
  FileKind kind = FileKind::ansi;
  std::optional<Sauce> sauce;
  std::uint64_t size = 0;  // bytes of the whole file, SAUCE included
};

// "PATH:LINE: what is wrong" (text formats), "PATH:OFFSET: what is wrong" (binary formats) for
// what the file holds, "PATH: what is wrong" for the file itself.
class OpenError : public std::runtime_error {
 public:
  enum class Reason {
    file,         // it cannot be read: missing, not a regular file, too large, ...
    not_picture,  // it is no art: an image, an archive, a program ("not a picture (PNG image)")
    content,      // it is art that breaks its format or the reading's limits
  };
  // A whole line about the file itself.
  explicit OpenError(const std::string& line)
      : std::runtime_error(line), reason_(Reason::file), problem_(line) {}
  OpenError(Reason reason, const std::string& where, const std::string& problem)
      : std::runtime_error(where + ": " + problem), reason_(reason), problem_(problem) {}

  Reason reason() const { return reason_; }
  // The line without the place: what a list shows beside the file's name.
  const std::string& problem() const { return problem_; }

 private:
  Reason reason_;
  std::string problem_;
};

OpenedFile open_file(const std::string& path, const OpenOptions& options = {});

// The same reading of a file's bytes already in memory (a file handed over by a browser, a pack's
// member): `name` stands for the path in the result and in the messages, and counts towards the
// kind as a path's extension does.
OpenedFile open_bytes(const std::string& name, std::span<const std::uint8_t> bytes,
                      const OpenOptions& options = {});

// What a list shows of a file before opening it, read from its first SNIFF_BYTES and its last
// SAUCE_TAIL_BYTES alone.
struct FileSummary {
  FileKind kind = FileKind::ansi;
  std::optional<Sauce> sauce;
  std::uint64_t size = 0;
  std::string not_picture;  // empty, or why the file is no picture
};

// A SAUCE record with the longest COMNT block stands within this many bytes of the end.
inline constexpr std::size_t SAUCE_TAIL_BYTES = SAUCE_SIZE + 5 + 255 * COMMENT_LINE_SIZE;

// Throws OpenError (Reason::file) when the file cannot be read.
FileSummary probe_file(const std::string& path);
FileSummary probe_bytes(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace art

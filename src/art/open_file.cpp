#include "art/open_file.h"

#include <algorithm>
#include <stdexcept>

#include "art/artworx.h"
#include "art/binary.h"
#include "art/icedraw.h"
#include "art/input_file.h"
#include "art/tundra.h"
#include "art/utf8.h"
#include "art/xbin.h"

namespace art {
namespace {

// Where a SAUCE record's TInfo1 (the width) stands, from the end of the file.
constexpr std::size_t SAUCE_WIDTH_FROM_END = SAUCE_SIZE - 96;

Options reading(const OpenOptions& options) {
  if (options.columns < 0 || options.columns > MAX_COLUMNS) {
    throw std::invalid_argument("columns " + std::to_string(options.columns) + ": not 0-" +
                                std::to_string(MAX_COLUMNS));
  }
  Options o;
  o.max_rows = MAX_OPEN_ROWS;
  o.lenient = true;
  o.max_columns = options.wide ? MAX_COLUMNS : COLUMNS;
  o.columns = options.columns;
  return o;
}

// The SAUCE record's letter spacing and iCE flag, for the kinds that take them from there.
void take_sauce_flags(OpenedFile& out) {
  if (!out.sauce) return;
  out.ice = out.sauce->ice_colours();
  if (out.sauce->letter_spacing() == 1) out.dots = 8;
}

// A stream of characters: ANSI, plain text or PCBoard.
void read_stream(std::span<const std::uint8_t> bytes, const SplitFile& split, Options o,
                 OpenedFile& out) {
  o.text = out.kind == FileKind::text;
  o.pcboard = out.kind == FileKind::pcboard;
  o.utf8 = reads_as_utf8(split.art);
  Conversion c = convert(bytes, o);
  out.image = std::move(c.image);
  take_sauce_flags(out);
  if (o.utf8) {
    std::string note = "UTF-8, mapped to code page 437";
    if (c.placeholders > 0) {
      note += ": " + counted(std::size_t(c.placeholders)) +
              (c.placeholders == 1 ? " character" : " characters") + " it lacks shown as " +
              std::string(1, char(UTF8_PLACEHOLDER));
    }
    out.notes.push_back(note);
  }
  // Lines longer than the screen, in a file that gives no width: a wide picture read at 80?
  // (Art saved by 80-column editors runs its full rows on without a line end, so a line or two
  // past 80 is no sign; most of them past it is.)
  const bool width_given = (out.sauce && out.sauce->width != 0) || o.columns > 0;
  if (!width_given && c.long_lines > 0 && 2 * c.long_lines >= c.lines &&
      c.widest_line <= MAX_COLUMNS) {
    const std::string n = std::to_string(c.widest_line);
    out.notes.push_back("lines reach column " + n + ": --columns " + n + "?");
  }
}

void read_bin(std::span<const std::uint8_t> bytes, const Options& o, OpenedFile& out) {
  Conversion c = convert_bin(bytes, o);
  out.image = std::move(c.image);
  take_sauce_flags(out);
  const Sauce* s = out.sauce ? &*out.sauce : nullptr;
  const bool width_given =
      (s && ((s->data_type == 5 && s->file_type != 0) || s->width > COLUMNS)) || o.columns > 0;
  if (!width_given && out.image.columns() > COLUMNS) {
    out.notes.push_back("no width in the file: read at " + std::to_string(out.image.columns()) +
                        " columns, as renderers read it");
  }
}

// "size 3,475 in SAUCE, file 16,819": a record that no longer fits the art it describes.
void note_sauce_size(std::span<const std::uint8_t> bytes, std::size_t block, OpenedFile& out) {
  if (!out.sauce || out.sauce->file_size == 0) return;
  std::size_t art = block;
  if (art > 0 && bytes[art - 1] == END_OF_FILE) --art;
  const std::uint32_t said = out.sauce->file_size;
  if (said == art || said == block || said == bytes.size()) return;
  out.notes.push_back("size " + counted(said) + " in SAUCE, file " + counted(art));
}

void read(std::span<const std::uint8_t> bytes, const SplitFile& split, std::size_t block,
          const Options& o, OpenedFile& out) {
  const std::span<const std::uint8_t> data = bytes.first(block);
  const bool sauced = out.sauce.has_value();
  switch (out.kind) {
    case FileKind::ansi:
    case FileKind::text:
    case FileKind::pcboard:
      read_stream(bytes, split, o, out);
      break;
    case FileKind::bin:
      read_bin(bytes, o, out);
      break;
    case FileKind::xbin:
      static_cast<Artwork&>(out) = read_xbin(data, o);
      break;
    case FileKind::artworx:
      static_cast<Artwork&>(out) = read_artworx(data, sauced, o);
      break;
    case FileKind::icedraw:
      static_cast<Artwork&>(out) = read_icedraw(data, sauced, o);
      break;
    case FileKind::tundra: {
      int columns = COLUMNS;
      try {
        columns = stream_columns(out.sauce, 1, o);
      } catch (const FormatError& e) {
        throw OffsetError(out.sauce ? bytes.size() - SAUCE_WIDTH_FROM_END : 0, e.what());
      }
      // The 0x1A in front of SAUCE, unless the record counts it as part of the file.
      std::span<const std::uint8_t> stream = data;
      if (sauced && !stream.empty() && stream.back() == END_OF_FILE &&
          out.sauce->file_size != stream.size()) {
        stream = stream.first(stream.size() - 1);
      }
      static_cast<Artwork&>(out) = read_tundra(stream, columns, o);
      break;
    }
  }
}

// The reader's "PATH: what is wrong", with the problem apart.
OpenError file_error(const std::string& path, const InputFileError& e) {
  const std::string line = e.what();
  if (line.rfind(path + ": ", 0) != 0) return OpenError(line);
  return OpenError(OpenError::Reason::file, path, line.substr(path.size() + 2));
}

}  // namespace

OpenedFile open_file(const std::string& path, const OpenOptions& options) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_input_file(path, MAX_OPEN_FILE_BYTES);
  } catch (const InputFileError& e) {
    throw file_error(path, e);
  }
  return open_bytes(path, bytes, options);
}

OpenedFile open_bytes(const std::string& name, std::span<const std::uint8_t> bytes,
                      const OpenOptions& options) {
  if (bytes.size() > MAX_OPEN_FILE_BYTES) {
    throw OpenError(OpenError::Reason::file, name, "too large");
  }
  const Options o = reading(options);
  const SplitFile split = split_sauce_lenient(bytes);
  const std::size_t block = split.sauce ? split.block_start : bytes.size();
  const Sniffed what = sniff(name, bytes.first(std::min(block, SNIFF_BYTES)), split.sauce);
  if (!what.not_picture.empty())
    throw OpenError(OpenError::Reason::not_picture, name, what.not_picture);

  OpenedFile out;
  out.path = name;
  out.kind = what.kind;
  out.sauce = split.sauce;
  out.size = bytes.size();
  try {
    read(bytes, split, block, o, out);
  } catch (const FormatError& e) {
    throw OpenError(OpenError::Reason::content, name + ":" + std::to_string(e.line()), e.what());
  } catch (const OffsetError& e) {
    throw OpenError(OpenError::Reason::content, name + ":" + std::to_string(e.offset()), e.what());
  }
  // The 80-column viewer's page shows every picture 80 columns wide.
  if (!options.wide && out.image.columns() < COLUMNS) out.image = out.image.widened(COLUMNS);
  note_sauce_size(bytes, block, out);
  return out;
}

namespace {

FileSummary summarize(const std::string& name, std::span<const std::uint8_t> head,
                      std::span<const std::uint8_t> tail, std::uint64_t size) {
  FileSummary out;
  out.size = size;
  const SplitFile split = split_sauce_lenient(tail);
  out.sauce = split.sauce;
  // The head as far as it goes before the SAUCE block.
  std::size_t art = head.size();
  if (split.sauce) {
    const std::uint64_t block = size - tail.size() + split.block_start;
    art = static_cast<std::size_t>(std::min<std::uint64_t>(art, block));
  }
  const Sniffed what = sniff(name, head.first(std::min(art, SNIFF_BYTES)), split.sauce);
  out.kind = what.kind;
  out.not_picture = what.not_picture;
  return out;
}

}  // namespace

FileSummary probe_file(const std::string& path) {
  try {
    const FileEnds ends = read_input_file_ends(path, SNIFF_BYTES, SAUCE_TAIL_BYTES);
    return summarize(path, ends.head, ends.tail, ends.size);
  } catch (const InputFileError& e) {
    throw file_error(path, e);
  }
}

FileSummary probe_bytes(const std::string& name, std::span<const std::uint8_t> bytes) {
  return summarize(name, bytes.first(std::min(bytes.size(), SNIFF_BYTES)),
                   bytes.last(std::min(bytes.size(), SAUCE_TAIL_BYTES)), bytes.size());
}

}  // namespace art

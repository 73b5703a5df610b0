// What a file is: known by its first bytes where its format has a signature, else by its name
// where that names a format (.bin, .pcb, .xb, .adf, .idf, .tnd), else by its SAUCE record's data
// and file type, else as ANSI or text by its name. Files that are not art at all (images,
// archives, programs, ...) are known by their signatures or their SAUCE type, whatever their
// names say.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/sauce.h"

namespace art {

enum class FileKind { ansi, bin, text, pcboard, xbin, artworx, icedraw, tundra };

// "ANSI", "BIN", "text", "PCBoard", "XBin", "ArtWorx", "iCE Draw", "TundraDraw".
std::string_view kind_name(FileKind kind);

// By the name's extension, in any case: .bin is raw cells, .asc, .txt, .nfo and .diz are plain
// text, .pcb PCBoard, .xb XBin, .adf ArtWorx, .idf iCE Draw, .tnd TundraDraw, anything else
// ANSI.
FileKind kind_of(std::string_view path);

// The bytes a file's kind is told from: its start, up to this many.
inline constexpr std::size_t SNIFF_BYTES = 4096;

struct Sniffed {
  FileKind kind = FileKind::ansi;
  // Empty for art; else why the file is not a picture: "not a picture (PNG image)".
  std::string not_picture;
};

// `head`: the file's first bytes (up to SNIFF_BYTES, not reaching into a SAUCE block).
Sniffed sniff(std::string_view name, std::span<const std::uint8_t> head,
              const std::optional<Sauce>& sauce);

}  // namespace art

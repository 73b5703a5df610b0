// Opening a picture file a user names: read bounded, converted by its kind, refused with one line
// that says where and what is wrong. The file itself is only ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "art/ansi.h"

namespace art {

// The tallest picture a user may open: the viewer's 16-bit scroll position holds
// 4,096 x 16 - 400 scanlines.
inline constexpr int MAX_OPEN_ROWS = 4096;
// Far above what 4,096 rows of art with a colour code in front of every cell take.
inline constexpr std::size_t MAX_OPEN_FILE_BYTES = std::size_t{32} << 20;

enum class FileKind { ansi, bin, text };

// By the name's extension, in any case: .bin is raw cells, .asc, .txt, .nfo and .diz are plain
// text, anything else is read as ANSI.
FileKind kind_of(std::string_view path);

struct OpenedFile {
  std::string path;
  FileKind kind = FileKind::ansi;
  Image image;
  std::optional<Sauce> sauce;
  bool ice = false;  // attribute bit 7 is a bright background
};

// "PATH:LINE: what is wrong" for what the file holds, "PATH: what is wrong" for the file itself.
class OpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

OpenedFile open_file(const std::string& path);

// The same reading of a file's bytes already in memory (a file handed over by a browser):
// `name` stands for the path in the result and in the messages, and chooses the kind.
OpenedFile open_bytes(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace art

#include "art/open_file.h"

#include <algorithm>
#include <cctype>

#include "art/input_file.h"

namespace art {
namespace {

std::string lower_extension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return "";
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

FileKind kind_of(std::string_view path) {
  const std::string ext = lower_extension(path);
  if (ext == "bin") return FileKind::bin;
  if (ext == "asc" || ext == "txt" || ext == "nfo" || ext == "diz") return FileKind::text;
  return FileKind::ansi;
}

OpenedFile open_file(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_input_file(path, MAX_OPEN_FILE_BYTES);
  } catch (const InputFileError& e) {
    throw OpenError(e.what());
  }
  return open_bytes(path, bytes);
}

OpenedFile open_bytes(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MAX_OPEN_FILE_BYTES) throw OpenError(name + ": too large");
  OpenedFile out;
  out.path = name;
  out.kind = kind_of(name);
  Options options;
  options.max_rows = MAX_OPEN_ROWS;
  options.lenient = true;
  options.text = out.kind == FileKind::text;
  try {
    Conversion c =
        out.kind == FileKind::bin ? convert_bin(bytes, options) : convert(bytes, options);
    out.image = std::move(c.image);
    out.sauce = std::move(c.sauce);
  } catch (const FormatError& e) {
    throw OpenError(name + ":" + std::to_string(e.line()) + ": " + e.what());
  }
  out.ice = out.sauce && out.sauce->ice_colours();
  return out;
}

}  // namespace art

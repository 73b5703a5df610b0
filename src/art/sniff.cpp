#include "art/sniff.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "art/icedraw.h"
#include "art/pcboard.h"
#include "art/tundra.h"
#include "art/xbin.h"

namespace art {
namespace {

struct Signature {
  std::size_t offset;
  std::string_view bytes;
  std::string_view what;
};

using namespace std::string_view_literals;

// Files that are no art, by their first bytes.
constexpr std::array<Signature, 28> NOT_ART = {{
    {0, "\x89PNG\r\n\x1a\n"sv, "PNG image"},
    {0, "GIF87a"sv, "GIF image"},
    {0, "GIF89a"sv, "GIF image"},
    {0, "\xff\xd8\xff"sv, "JPEG image"},
    {0, "II*\0"sv, "TIFF image"},
    {0, "MM\0*"sv, "TIFF image"},
    {0, "%PDF-"sv, "PDF document"},
    {0, "PK\x03\x04"sv, "ZIP archive"},
    {0, "PK\x05\x06"sv, "ZIP archive"},
    {0, "PK\x07\x08"sv, "ZIP archive"},
    {0, "\x1f\x8b"sv, "gzip data"},
    {0,
     "\xfd"
     "7zXZ\0"sv,
     "xz data"},
    {0, "\x28\xb5\x2f\xfd"sv, "Zstandard data"},
    {0, "7z\xbc\xaf\x27\x1c"sv, "7-Zip archive"},
    {0, "Rar!\x1a\x07"sv, "RAR archive"},
    {0, "\x60\xea"sv, "ARJ archive"},
    {2, "-lh"sv, "LHA archive"},
    {0,
     "\x7f"
     "ELF"sv,
     "ELF program"},
    {0, "\xca\xfe\xba\xbe"sv, "Java class or Mach-O program"},
    {0, "\xcf\xfa\xed\xfe"sv, "Mach-O program"},
    {0, "OggS"sv, "Ogg media"},
    {0, "fLaC"sv, "FLAC audio"},
    {0, "ID3"sv, "MP3 audio"},
    {0, "MThd"sv, "MIDI music"},
    {0, "RIFF"sv, "RIFF media (WAV, AVI, WebP)"},
    {0, "SQLite format 3\0"sv, "SQLite database"},
    {0, "\xff\xfe"sv, "UTF-16 text (a form not read here)"},
    {0, "\xfe\xff"sv, "UTF-16 text (a form not read here)"},
}};

bool starts_with(std::span<const std::uint8_t> head, const Signature& s) {
  return head.size() >= s.offset + s.bytes.size() &&
         std::memcmp(head.data() + s.offset, s.bytes.data(), s.bytes.size()) == 0;
}

// A DOS or Windows program: "MZ", with the zero bytes of its header.
bool is_program(std::span<const std::uint8_t> head) {
  return head.size() >= 64 && head[0] == 'M' && head[1] == 'Z' &&
         std::find(head.begin(), head.begin() + 64, 0) != head.begin() + 64;
}

// Bytes that neither text nor ANSI art hold beyond a stray few: controls other than TAB, LF,
// FF, CR and ESC, NUL among them. Compressed or random data has one in ten of them, NULs
// included; art may draw the control range's glyphs (☺, ♥, ▲), but hardly ever a NUL.
bool looks_binary(std::span<const std::uint8_t> head) {
  constexpr std::size_t LEAST = 64;
  if (head.size() < LEAST) return false;
  const auto odd = std::count_if(head.begin(), head.end(), [](std::uint8_t b) {
    return b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r' && b != 0x1B;
  });
  const auto nul = std::count(head.begin(), head.end(), 0);
  return nul > 0 && std::size_t(odd) * 100 >= head.size() * 8;
}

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

constexpr std::array<std::string_view, 14> BITMAP_TYPES = {"GIF", "PCX",  "LBM/IFF", "TGA", "FLI",
                                                           "FLC", "BMP",  "GL",      "DL",  "WPG",
                                                           "PNG", "JPEG", "MPEG",    "AVI"};

std::string not_picture(std::string_view what) {
  return "not a picture (" + std::string(what) + ")";
}

// The kind a SAUCE record's data and file type name, or why it is no picture; none for a record
// that names no kind (data type 0, plain ASCII).
std::optional<Sniffed> by_sauce(const Sauce& s) {
  switch (s.data_type) {
    case 1:  // character streams
      switch (s.file_type) {
        case 1:
        case 2:
          return Sniffed{FileKind::ansi, ""};
        case 3:
          return Sniffed{FileKind::ansi, not_picture("SAUCE: RIPscrip vector graphics")};
        case 4:
          return Sniffed{FileKind::pcboard, ""};
        case 5:
          return Sniffed{FileKind::ansi, not_picture("SAUCE: Avatar, a format not read here")};
        case 6:
        case 7:
          return Sniffed{FileKind::text, ""};
        case 8:
          return Sniffed{FileKind::tundra, ""};
        default:
          return std::nullopt;
      }
    case 2:
      return Sniffed{FileKind::ansi, not_picture("SAUCE: " +
                                                 std::string(s.file_type < BITMAP_TYPES.size()
                                                                 ? BITMAP_TYPES[s.file_type]
                                                                 : "bitmap") +
                                                 " image")};
    case 3:
      return Sniffed{FileKind::ansi, not_picture("SAUCE: vector drawing")};
    case 4:
      return Sniffed{FileKind::ansi, not_picture("SAUCE: audio")};
    case 5:
      return Sniffed{FileKind::bin, ""};
    case 6:
      return Sniffed{FileKind::xbin, ""};
    case 7:
      return Sniffed{FileKind::ansi, not_picture("SAUCE: archive")};
    case 8:
      return Sniffed{FileKind::ansi, not_picture("SAUCE: program")};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string_view kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::ansi:
      return "ANSI";
    case FileKind::bin:
      return "BIN";
    case FileKind::text:
      return "text";
    case FileKind::pcboard:
      return "PCBoard";
    case FileKind::xbin:
      return "XBin";
    case FileKind::artworx:
      return "ArtWorx";
    case FileKind::icedraw:
      return "iCE Draw";
    case FileKind::tundra:
      return "TundraDraw";
  }
  return "ANSI";
}

FileKind kind_of(std::string_view path) {
  const std::string ext = lower_extension(path);
  if (ext == "bin") return FileKind::bin;
  if (ext == "asc" || ext == "txt" || ext == "nfo" || ext == "diz") return FileKind::text;
  if (ext == "pcb") return FileKind::pcboard;
  if (ext == "xb" || ext == "xbin") return FileKind::xbin;
  if (ext == "adf") return FileKind::artworx;
  if (ext == "idf") return FileKind::icedraw;
  if (ext == "tnd") return FileKind::tundra;
  return FileKind::ansi;
}

Sniffed sniff(std::string_view name, std::span<const std::uint8_t> head,
              const std::optional<Sauce>& sauce) {
  const FileKind by_name = kind_of(name);
  for (const Signature& s : NOT_ART) {
    if (starts_with(head, s)) return {by_name, not_picture(s.what)};
  }
  if (is_program(head)) return {by_name, not_picture("DOS or Windows program")};
  if (head.size() >= 4 && std::memcmp(head.data(), "BZh", 3) == 0 && head[3] >= '1' &&
      head[3] <= '9') {
    return {by_name, not_picture("bzip2 data")};
  }
  if (is_xbin(head)) return {FileKind::xbin, ""};
  if (is_tundra(head)) return {FileKind::tundra, ""};
  if (is_icedraw(head)) return {FileKind::icedraw, ""};
  // SAUCE names the kind of a file whose name does not (.ans, .txt, any other), and says of any
  // file that it is no picture; a name of a format of its own (.bin, .pcb, .adf, ...) stands.
  const bool named = by_name != FileKind::ansi && by_name != FileKind::text;
  if (sauce) {
    const std::optional<Sniffed> s = by_sauce(*sauce);
    if (s && (!named || !s->not_picture.empty()))
      return {named ? by_name : s->kind, s->not_picture};
  }
  if (named) return {by_name, ""};
  if (starts_like_pcboard(head)) return {FileKind::pcboard, ""};
  // A file that names its kind in SAUCE is taken at its word; one that does not is looked at.
  if (!(sauce && sauce->data_type == 1) && looks_binary(head)) {
    return {by_name, not_picture("binary data")};
  }
  return {by_name, ""};
}

}  // namespace art

#include "common/opened_files.h"

#include <algorithm>
#include <new>

#include "art/printable.h"
#include "filelist/filelist.h"
#include "font/vga_font.h"
#include "viewer/viewer.h"

namespace frontend {

struct OpenedFiles::File {
  std::vector<quillmoor::Cell> cells;
  std::uint16_t rows = 0;
  std::uint8_t columns = 80;
  std::vector<std::uint8_t> palette;  // 16 x red, green, blue; empty: mode 3's colours
  std::vector<std::uint8_t> font;     // glyph bits; empty: the console font
  int glyphs = 256, height = 16, dots = 9;
  bool ice = false;
  bool has_sauce = false;
  std::string label, title, author, group, date, size, shape;
  std::vector<std::string> comments, notes;
  std::vector<const char*> comment_text, note_text;
};

namespace {

// The code page 437 code that draws a code point, or '?'.
char cp437_of(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  for (int code = 0x80; code < 256; ++code) {
    if (vga_font::unicode[code] == cp) return static_cast<char>(code);
  }
  return '?';
}

// The next code point of UTF-8 text, or U+FFFD for a byte that does not start one.
char32_t next_code_point(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  const int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
  if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + std::size_t(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

std::string date_text(const std::string& d) {
  bool digits = d.size() == 8;
  for (char c : d) digits = digits && c >= '0' && c <= '9';
  if (!digits) return d;
  std::string out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i == 4 || i == 6) out += '-';
    out += d[i];
  }
  return out;
}

// Digits in groups of three: "12,345 bytes".
std::string size_text(std::uint32_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  out += n == 1 ? " byte" : " bytes";
  return out;
}

// What the picture is and what it asks of the screen: its size, colours, font and dots.
std::string shape_text(const art::OpenedFile& f) {
  std::string s = std::to_string(f.image.columns()) + " x " + std::to_string(f.image.rows());
  if (f.ice) s += ", iCE colours";
  if (f.palette) s += ", own palette";
  if (f.font) {
    s += ", own font " + std::to_string(f.font->height) + " lines";
    if (f.font->glyphs > 256) s += " of 512";
  }
  if (f.dots == 8) {
    s += ", 8-dot font";
  } else if (f.sauce && f.sauce->letter_spacing() == 2) {
    s += ", 9-dot font";
  }
  if (f.sauce) {
    if (f.sauce->aspect_ratio() == 2) s += ", square pixels (drawn 4:3)";
    if (!f.sauce->font.empty()) s += ", " + f.sauce->font;
  }
  return s;
}

}  // namespace

std::string file_label(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name =
      slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
  std::string label;
  for (std::size_t i = 0; i < name.size();) label += cp437_of(next_code_point(name, i));
  if (label.size() > quillmoor::LABEL_MAX) {
    label = label.substr(0, quillmoor::LABEL_MAX - 2) + "..";
  }
  return label;
}

std::unique_ptr<OpenedFiles> open_files(const std::vector<FileSource>& sources,
                                        std::string_view program, std::string& refusal,
                                        const FileOptions& options) {
  try {
    return std::make_unique<OpenedFiles>(sources, options);
  } catch (const TooManyFiles& e) {
    refusal = program.empty() ? e.what() : std::string(program) + ": " + e.what();
  } catch (const art::OpenError& e) {
    refusal = art::printable(e.what());
  } catch (const std::bad_alloc&) {
    refusal = "too large to open in the memory there is";
  }
  return nullptr;
}

OpenedFiles::OpenedFiles(const std::vector<FileSource>& sources, const FileOptions& options) {
  if (sources.size() > quillmoor::MAX_FILES) {
    throw TooManyFiles("too many files: at most " + std::to_string(quillmoor::MAX_FILES) +
                       " open at once");
  }
  for (const FileSource& source : sources) add(read(source, options));
}

art::OpenedFile OpenedFiles::read(const FileSource& source, const FileOptions& options) {
  art::OpenOptions reading;
  reading.wide = true;
  reading.columns = options.columns;
  return source.bytes ? art::open_bytes(source.name, *source.bytes, reading)
                      : art::open_file(source.name, reading);
}

void OpenedFiles::add(const art::OpenedFile& opened) {
  auto f = std::make_unique<File>();
  // A picture narrower than the screen fills its left part.
  const art::Image image =
      opened.image.columns() < art::COLUMNS ? opened.image.widened(art::COLUMNS) : opened.image;
  const auto cells = image.cells();
  f->cells.reserve(cells.size());
  for (const art::Cell& c : cells) f->cells.push_back({c.ch, c.attr});
  f->rows = static_cast<std::uint16_t>(image.rows());
  f->columns = static_cast<std::uint8_t>(image.columns());
  if (opened.palette) {
    for (const art::Rgb6& c : *opened.palette) f->palette.insert(f->palette.end(), {c.r, c.g, c.b});
  }
  if (opened.font) {
    f->font = opened.font->bits;
    f->glyphs = opened.font->glyphs;
    f->height = opened.font->height;
  }
  f->dots = opened.dots;
  f->ice = opened.ice;
  f->notes = opened.notes;
  f->label = file_label(opened.path);
  f->shape = shape_text(opened);
  if (opened.sauce) {
    const art::Sauce& s = *opened.sauce;
    f->has_sauce = true;
    f->title = s.title;
    f->author = s.author;
    f->group = s.group;
    f->date = date_text(s.date);
    f->size = size_text(s.file_size);
    f->comments = s.comments;
    // The panel has room for a few lines; the last of them says what it leaves out.
    const std::size_t room = quillmoor::COMMENT_LINES_SHOWN;
    if (f->comments.size() > room) {
      const std::size_t more = f->comments.size() - (room - 1);
      f->comments.resize(room - 1);
      std::string line(1, '(');  // appended: GCC 12 warns falsely about "(" + ... at -O2
      line += std::to_string(more);
      line += " more comment lines)";
      f->comments.push_back(line);
    }
  }
  for (const std::string& c : f->comments) f->comment_text.push_back(c.c_str());
  for (const std::string& n : f->notes) f->note_text.push_back(n.c_str());
  files_.push_back(std::move(f));
}

OpenedFiles::~OpenedFiles() = default;

void OpenedFiles::install() const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const File& f = *files_[i];
    quillmoor::FileEntry& e = quillmoor::file_table[i];
    e.label = f.label.c_str();
    e.image = f.cells.data();
    e.rows = f.rows;
    e.columns = f.columns;
    e.look.palette = f.palette.empty() ? nullptr : f.palette.data();
    e.look.font = f.font.empty() ? nullptr : f.font.data();
    e.look.glyphs = static_cast<std::uint16_t>(f.glyphs);
    e.look.height = static_cast<std::uint8_t>(f.height);
    e.look.dots = static_cast<std::uint8_t>(f.dots);
    e.look.ice = f.ice ? 1 : 0;
    e.has_sauce = f.has_sauce ? 1 : 0;
    e.title = f.title.c_str();
    e.author = f.author.c_str();
    e.group = f.group.c_str();
    e.date = f.date.c_str();
    e.size = f.size.c_str();
    e.shape = f.shape.c_str();
    e.comments = f.comment_text.data();
    e.comment_count = static_cast<std::uint8_t>(std::min<std::size_t>(f.comment_text.size(), 255));
    e.notes = f.note_text.data();
    e.note_count = static_cast<std::uint8_t>(std::min<std::size_t>(f.note_text.size(), 255));
  }
  quillmoor::file_count = static_cast<std::uint16_t>(files_.size());
}

void OpenedFiles::uninstall() {
  quillmoor::file_count = 0;
}

}  // namespace frontend

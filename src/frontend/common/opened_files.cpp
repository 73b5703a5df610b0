#include "common/opened_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <new>

#include "art/binary.h"
#include "art/input_file.h"
#include "art/printable.h"
#include "common/file_names.h"
#include "common/pack.h"
#include "filelist/filelist.h"
#include "viewer/viewer.h"

namespace frontend {
namespace {

// Opened pictures whose cells are kept: the one under the bar and the last few before it.
constexpr std::size_t KEPT_PICTURES = 8;
// A description longer than this is no FILE_ID.DIZ or .nfo worth showing beside a list.
constexpr std::size_t MAX_DESCRIPTION_BYTES = std::size_t{64} << 10;
constexpr std::size_t MAX_ABOUT_LINES = 255;
constexpr const char* NO_MEMORY = "too large to open in the memory there is";

// The program's hooks reach the lists installed last; one program runs at a time.
OpenedFiles::Lists* installed = nullptr;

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
  return art::counted(n) + (n == 1 ? " byte" : " bytes");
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

// The reader's note on a stale size, "size 3,475 in SAUCE, file 16,819", is what the panel's
// size field says of such a file.
constexpr std::string_view SIZE_NOTE = "size ";
bool size_note(const std::string& note) {
  return note.rfind(SIZE_NOTE, 0) == 0 && note.find(" in SAUCE, file ") != std::string::npos;
}

// Text for the panel: SAUCE fields, comments and notes as code page 437 bytes, where a control
// byte is only a glyph of the font and never acts.
std::string base_name(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.find_last_of('/', end - 1);
  return slash == std::string::npos || end == 0 ? path.substr(0, end)
                                                : path.substr(slash + 1, end - slash - 1);
}

// The folder a path names its file in, as given ("a/b/x.ans": "b"); empty for none.
std::string parent_name(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.find_last_of('/', end - 1);
  if (slash == std::string::npos || slash == 0) return slash == 0 ? "/" : "";
  return base_name(path.substr(0, slash));
}

// Lines of a text picture's characters, blanks at their ends and at the end left out.
std::vector<std::string> lines_of(const art::Image& image) {
  std::vector<std::string> lines;
  const auto cells = image.cells();
  const std::size_t columns = std::size_t(image.columns());
  for (std::size_t r = 0; r < std::size_t(image.rows()) && lines.size() < MAX_ABOUT_LINES; ++r) {
    std::string line;
    for (std::size_t c = 0; c < columns; ++c) {
      const std::uint8_t ch = cells[r * columns + c].ch;
      line += ch == 0 ? ' ' : char(ch);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string why_not(int error) {
  return std::string("cannot open: ") + std::strerror(error);
}

// What a folder holds on disk, as names and kinds, dot files left out as ls leaves them.
enum class Kind { file, folder, pack, up };
struct Found {
  std::string name;
  Kind kind;
};

struct DirClose {
  void operator()(DIR* d) const { ::closedir(d); }
};

// Throws PackError (reused for any list that cannot be made) with the line that says why.
std::vector<Found> read_folder(const std::string& path) {
  const std::unique_ptr<DIR, DirClose> dir(::opendir(path.c_str()));
  if (!dir) throw PackError(why_not(errno));
  std::vector<Found> found;
  while (const dirent* d = ::readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (found.size() == quillmoor::MAX_FILES) {
      throw PackError("more than " + art::counted(quillmoor::MAX_FILES) + " entries");
    }
    bool folder = d->d_type == DT_DIR;
    if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      struct stat st {};
      folder = ::fstatat(::dirfd(dir.get()), d->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    found.push_back({std::string(name), folder            ? Kind::folder
                                        : pack_name(name) ? Kind::pack
                                                          : Kind::file});
  }
  return found;
}

// A member's path split into its folders, with the parts that would climb or mean nothing (".",
// "..", empty ones) left out: they only ever name things inside the pack.
std::vector<std::string> parts_of(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (!part.empty() && part != "." && part != "..") parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return parts;
}

}  // namespace

// What opening a picture gave: its cells, and the panel's text.
struct File {
  std::vector<quillmoor::Cell> cells;
  std::uint16_t rows = 0;
  std::uint8_t columns = 80;
  std::vector<std::uint8_t> palette;  // 16 x red, green, blue; empty: mode 3's colours
  std::vector<std::uint8_t> font;     // glyph bits; empty: the console font
  int glyphs = 256, height = 16, dots = 9;
  bool ice = false;
  bool has_sauce = false;
  std::string title, author, group, date, size, shape;
  std::vector<std::string> comments, notes;
  std::vector<const char*> comment_text, note_text;
};

// One entry of the list shown, and where its bytes are.
struct Entry {
  Kind kind = Kind::file;
  std::string name;        // as stored, for the order and the name in the pack
  std::string label;       // code page 437, cut to the label's room
  std::string full_name;   // code page 437: the whole name where the label leaves some out
  std::string path;        // on disk (file, folder, pack); empty for a pack's member or folder
  int source = -1;         // a source given in memory (the page's files)
  std::size_t member = 0;  // in the list's pack
  std::string inner;       // a pack's folder: its path in the pack
  std::string problem;     // why it cannot be shown or gone into
  std::string what;        // a folder or pack: what it is
  bool looked = false;     // its ends read for the label, or opened
  bool described = false;  // a folder's or pack's description read
  std::unique_ptr<File> file;
  std::vector<std::string> about;
  std::vector<const char*> about_text;
};

// Where a list is: the files named, a folder on disk, or a folder inside a pack.
struct Place {
  enum class Kind { named, folder, pack } kind = Kind::named;
  std::string path;  // the folder's, or the pack's on disk (empty for a pack in memory)
  std::shared_ptr<Pack> pack;
  std::string inner;         // in a pack: its folder's path, each part followed by '/'
  std::string heading;       // code page 437
  std::string came_through;  // the name of the entry of the list above that led here
};

class OpenedFiles::Lists {
 public:
  Lists(std::vector<FileSource> sources, const FileOptions& options)
      : sources_(std::move(sources)) {
    options_.wide = true;
    options_.columns = options.columns;
    if (sources_.size() > quillmoor::MAX_FILES) {
      throw TooManyFiles("too many files: at most " + art::counted(quillmoor::MAX_FILES) +
                         " open at once");
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) open_source_pack(i);
    root_ = root_place();
    go_to_root();
    check_something_shows();
  }

  std::size_t root_size() const { return root_size_; }

  void install() {
    if (places_.size() != 1) go_to_root();
    installed = this;
    publish();
    quillmoor::file_list_hooks = {&hook_labels, &hook_entry, &hook_enter};
  }

 private:
  // The hooks run inside the program, which knows nothing of exceptions: what a reading throws
  // that it does not turn into an entry's problem leaves the list as it was.
  static void hook_labels(std::uint32_t first, std::uint32_t count) {
    try {
      if (installed) installed->look(first, count);
    } catch (const std::exception&) {
    }
  }
  static void hook_entry(std::uint32_t index) {
    try {
      if (installed) installed->open(index);
    } catch (const std::exception&) {
    }
  }
  static std::uint32_t hook_enter(std::uint32_t index) {
    try {
      return installed ? std::uint32_t(installed->enter(index)) : 0;
    } catch (const std::exception&) {
      return index;
    }
  }

  // The program's view of the current list.
  void publish() {
    quillmoor::file_table = table_.data();
    quillmoor::file_count = std::uint32_t(table_.size());
    const Place& here = places_.back();
    quillmoor::file_list_place = here.kind == Place::Kind::named ? nullptr : here.heading.c_str();
  }

  // A pack given in memory is read at once: its bytes move into it.
  void open_source_pack(std::size_t i) {
    FileSource& s = sources_[i];
    if (!s.bytes || !s.problem.empty() || !pack_name(s.name)) return;
    try {
      source_packs_.resize(sources_.size());
      source_packs_[i] = std::make_shared<Pack>(s.name, std::move(*s.bytes));
    } catch (const PackError& e) {
      s.problem = e.what();
    } catch (const std::bad_alloc&) {
      s.problem = NO_MEMORY;
    }
    s.bytes = std::vector<std::uint8_t>{};
  }

  std::shared_ptr<Pack> source_pack(int source) const {
    return source >= 0 && std::size_t(source) < source_packs_.size() ? source_packs_[source]
                                                                     : nullptr;
  }

  // The folder or pack given alone is the first list; else the files named are.
  Place root_place() {
    Place p;
    if (sources_.size() != 1 || !sources_[0].problem.empty()) return p;
    const FileSource& s = sources_[0];
    if (auto pack = source_pack(0)) {
      p.kind = Place::Kind::pack;
      p.pack = pack;
    } else if (!s.bytes) {
      struct stat st {};
      if (::stat(s.name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        p.kind = Place::Kind::folder;
        p.path = s.name;
      } else if (pack_name(s.name) && ::stat(s.name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        p.kind = Place::Kind::pack;
        p.path = s.name;
        p.pack = read_pack(s.name, single_problem_);
        if (!p.pack) return Place{};
      }
    }
    std::string given = s.name;
    while (given.size() > 1 && given.back() == '/') given.pop_back();
    p.heading = shown_name(given);
    return p;
  }

  void go_to_root() {
    places_.assign(1, root_);
    std::vector<Entry> entries;
    try {
      entries = list_of(root_, false);
    } catch (const PackError& e) {
      single_problem_ = e.what();
    }
    show(std::move(entries));
    root_size_ = entries_.size();
  }

  // Nothing lost to one file, but nothing to show at all is said before anything is drawn.
  void check_something_shows() {
    const std::string given = sources_.empty() ? "" : sources_[0].name + ": ";
    if (!single_problem_.empty()) throw NothingToShow({given + single_problem_});
    if (sources_.empty()) return;
    if (entries_.empty()) throw NothingToShow({given + "no files"});
    if (root_.kind != Place::Kind::named) return;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.kind != Kind::file && e.problem.empty()) return;
      if (e.kind == Kind::file) {
        const std::string line = open_picture(i);
        if (line.empty()) return;
        lines.push_back(line);
      } else {
        lines.push_back((e.path.empty() ? e.name : e.path) + ": " + e.problem);
      }
    }
    throw NothingToShow(lines);
  }

  // The entries of a place, folders and packs first, then files, each in natural order; below
  // the first list, ".." first.
  std::vector<Entry> list_of(const Place& p, bool up) const {
    std::vector<Entry> out;
    switch (p.kind) {
      case Place::Kind::named:
        out = named_entries();
        break;
      case Place::Kind::folder:
        for (Found& f : read_folder(p.path)) {
          Entry e;
          e.kind = f.kind;
          e.path = p.path + (p.path.ends_with('/') ? "" : "/") + f.name;
          e.name = std::move(f.name);
          out.push_back(std::move(e));
        }
        break;
      case Place::Kind::pack:
        out = pack_entries(*p.pack, p.inner);
        break;
    }
    for (Entry& e : out) {
      if (e.label.empty()) {
        const std::string shown =
            shown_name(e.name, p.kind == Place::Kind::pack) + (e.kind == Kind::folder ? "/" : "");
        e.label = cut_to(shown, quillmoor::LABEL_MAX);
        if (e.label != shown) e.full_name = shown;
      }
    }
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
      const bool a_folder = a.kind != Kind::file, b_folder = b.kind != Kind::file;
      if (a_folder != b_folder) return a_folder;
      return natural_less(a.name, b.name);
    });
    if (up) {
      Entry back;
      back.kind = Kind::up;
      back.name = back.label = "..";
      out.insert(out.begin(), std::move(back));
    }
    return out;
  }

  // The sources, a name each: the last part of its path, and its folder too where another
  // source has the same last part.
  std::vector<Entry> named_entries() const {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      const FileSource& s = sources_[i];
      Entry e;
      e.name = base_name(s.name);
      e.problem = s.problem;
      if (s.bytes || !s.problem.empty()) {
        e.source = int(i);
        e.kind = source_pack(int(i)) ? Kind::pack : Kind::file;
      } else {
        e.path = s.name;
        struct stat st {};
        const bool known = ::stat(s.name.c_str(), &st) == 0;
        e.kind = known && S_ISDIR(st.st_mode)                        ? Kind::folder
                 : known && S_ISREG(st.st_mode) && pack_name(s.name) ? Kind::pack
                                                                     : Kind::file;
      }
      out.push_back(std::move(e));
    }
    for (Entry& e : out) {
      const bool twin = std::count_if(out.begin(), out.end(),
                                      [&](const Entry& o) { return o.name == e.name; }) > 1;
      const std::string& given = sources_[std::size_t(&e - out.data())].name;
      std::string shown = shown_name(e.name) + (e.kind == Kind::folder ? "/" : "");
      if (twin) {
        const std::string folder = parent_name(given);
        shown = folder.empty() ? shown : shown_name(folder) + (folder == "/" ? "" : "/") + shown;
      }
      e.label = cut_to(shown, quillmoor::LABEL_MAX);
      if (twin || e.label != shown) e.full_name = shown_name(given);
    }
    return out;
  }

  // The members and folders directly inside `inner` of a pack.
  static std::vector<Entry> pack_entries(const Pack& pack, const std::string& inner) {
    std::vector<Entry> out;
    const auto& members = pack.members();
    const auto depth = std::size_t(std::count(inner.begin(), inner.end(), '/'));
    std::vector<std::string> folders;
    for (std::size_t m = 0; m < members.size(); ++m) {
      std::vector<std::string> parts = parts_of(members[m].path);
      if (parts.size() <= depth) continue;
      std::string folder;
      for (std::size_t k = 0; k < depth; ++k) folder += parts[k] + "/";
      if (folder != inner) continue;
      if (parts.size() > depth + 1 || members[m].folder) {
        folders.push_back(std::move(parts[depth]));
        continue;
      }
      Entry e;
      e.name = std::move(parts[depth]);
      e.member = m;
      e.problem = members[m].problem;
      out.push_back(std::move(e));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (std::string& f : folders) {
      Entry e;
      e.kind = Kind::folder;
      e.inner = inner + f + "/";
      e.name = std::move(f);
      out.push_back(std::move(e));
    }
    return out;
  }

  // The list shown from now on.
  void show(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    kept_.clear();
    table_.assign(entries_.size(), quillmoor::FileEntry{});
    const Place& here = places_.back();
    read_place_description(here);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.kind == Kind::up) {
        const Place& above = places_[places_.size() - 2];
        e.what = "to " + (above.kind == Place::Kind::named ? std::string("the files named")
                                                           : above.heading);
        e.about = place_about_;
      } else if (e.kind == Kind::file && i == place_description_) {
        e.about = place_about_;
      }
      set_about_text(e);
      put(i);
    }
  }

  static void set_about_text(Entry& e) {
    e.about_text.clear();
    for (const std::string& line : e.about) e.about_text.push_back(line.c_str());
  }

  // The place's description as lines, and which entry holds it.
  void read_place_description(const Place& here) {
    place_about_.clear();
    place_description_ = description_index(entries_);
    if (place_description_ < entries_.size()) {
      place_about_ = description_of(entries_[place_description_], here.pack.get());
    }
  }

  // Where a list's description is: its FILE_ID.DIZ, or else its first .nfo; entries.size() for
  // none.
  static std::size_t description_index(const std::vector<Entry>& entries) {
    std::size_t best = entries.size();
    int best_rank = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int rank = entries[i].kind == Kind::file ? description_rank(entries[i].name) : 0;
      if (rank > best_rank) {
        best_rank = rank;
        best = i;
      }
    }
    return best;
  }

  std::vector<std::string> description_of(const Entry& e, const Pack* pack) const {
    try {
      std::vector<std::uint8_t> bytes;
      if (!e.path.empty()) {
        bytes = art::read_input_file(e.path, MAX_DESCRIPTION_BYTES);
      } else if (pack) {
        const std::size_t wanted[] = {e.member};
        MemberContent c = pack->read(wanted, MAX_DESCRIPTION_BYTES)[0];
        if (!c.problem.empty()) return {};
        bytes = std::move(c.bytes);
      } else if (e.source >= 0 && sources_[std::size_t(e.source)].bytes) {
        bytes = *sources_[std::size_t(e.source)].bytes;
      }
      return lines_of(art::open_bytes(e.name, bytes).image);
    } catch (const std::exception&) {
      return {};
    }
  }

  // The program's entry for entries_[i], pointing into it.
  void put(std::size_t i) {
    Entry& e = entries_[i];
    quillmoor::FileEntry& t = table_[i];
    t = quillmoor::FileEntry{};
    t.label = e.label.c_str();
    t.kind = e.kind == Kind::file ? quillmoor::ENTRY_FILE
             : e.kind == Kind::up ? quillmoor::ENTRY_UP
                                  : quillmoor::ENTRY_FOLDER;
    t.problem = e.problem.empty() ? nullptr : e.problem.c_str();
    t.name = e.full_name.empty() ? nullptr : e.full_name.c_str();
    t.what = e.what.empty() ? nullptr : e.what.c_str();
    t.about = e.about_text.data();
    t.about_lines = std::uint8_t(std::min<std::size_t>(e.about_text.size(), MAX_ABOUT_LINES));
    if (e.file) {
      const File& f = *e.file;
      t.image = f.cells.data();
      t.rows = f.rows;
      t.columns = f.columns;
      t.look.palette = f.palette.empty() ? nullptr : f.palette.data();
      t.look.font = f.font.empty() ? nullptr : f.font.data();
      t.look.glyphs = static_cast<std::uint16_t>(f.glyphs);
      t.look.height = static_cast<std::uint8_t>(f.height);
      t.look.dots = static_cast<std::uint8_t>(f.dots);
      t.look.ice = f.ice ? 1 : 0;
      t.has_sauce = f.has_sauce ? 1 : 0;
      t.title = f.title.c_str();
      t.author = f.author.c_str();
      t.group = f.group.c_str();
      t.date = f.date.c_str();
      t.size = f.size.c_str();
      t.shape = f.shape.c_str();
      t.comments = f.comment_text.data();
      t.comment_count = std::uint8_t(std::min<std::size_t>(f.comment_text.size(), 255));
      t.notes = f.note_text.data();
      t.note_count = std::uint8_t(std::min<std::size_t>(f.note_text.size(), 255));
    }
  }

  // The labels hook: the ends of the files about to be shown, for the mark of those that are no
  // picture; a pack's members in one pass.
  void look(std::uint32_t first, std::uint32_t count) {
    std::vector<std::size_t> members, at;
    for (std::size_t i = first; i < std::size_t(first) + count && i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.looked || e.kind != Kind::file || !e.problem.empty()) continue;
      e.looked = true;
      try {
        if (!e.path.empty()) {
          const art::FileSummary s = art::probe_file(e.path);
          e.problem = s.not_picture;
        } else if (e.source >= 0) {
          e.problem = art::probe_bytes(e.name, *sources_[std::size_t(e.source)].bytes).not_picture;
        } else {
          members.push_back(e.member);
          at.push_back(i);
        }
      } catch (const art::OpenError& x) {
        e.problem = x.problem();
      }
      put(i);
    }
    if (members.empty()) return;
    try {
      std::vector<MemberContent> got = places_.back().pack->read(members, art::MAX_OPEN_FILE_BYTES);
      for (std::size_t k = 0; k < at.size(); ++k) {
        Entry& e = entries_[at[k]];
        e.problem = got[k].problem.empty() ? art::probe_bytes(e.name, got[k].bytes).not_picture
                                           : got[k].problem;
        put(at[k]);
      }
    } catch (const std::bad_alloc&) {
      for (const std::size_t i : at) entries_[i].problem = NO_MEMORY, put(i);
    }
  }

  // Opens the picture of entries_[i] for the panel and the page: "" or the line that says why
  // it cannot be shown.
  std::string open_picture(std::size_t i) {
    Entry& e = entries_[i];
    if (e.file) return "";
    const std::string where = e.path.empty() ? e.name : e.path;
    if (!e.problem.empty()) return where + ": " + e.problem;
    e.looked = true;
    std::string line;
    try {
      art::OpenedFile o;
      if (!e.path.empty()) {
        o = art::open_file(e.path, options_);
      } else if (e.source >= 0) {
        o = art::open_bytes(e.name, *sources_[std::size_t(e.source)].bytes, options_);
      } else {
        const std::size_t wanted[] = {e.member};
        const MemberContent c = places_.back().pack->read(wanted, art::MAX_OPEN_FILE_BYTES)[0];
        if (!c.problem.empty())
          throw art::OpenError(art::OpenError::Reason::file, e.name, c.problem);
        o = art::open_bytes(e.name, c.bytes, options_);
      }
      e.file = file_of(o);
      keep(i);
    } catch (const art::OpenError& x) {
      e.problem = x.problem();
      line = x.what();
      if (!e.path.empty() && line.rfind(where, 0) != 0) line = where + ": " + line;
    } catch (const std::bad_alloc&) {
      e.problem = NO_MEMORY;
      line = where + ": " + NO_MEMORY;
    }
    put(i);
    return line;
  }

  static std::unique_ptr<File> file_of(const art::OpenedFile& opened) {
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
      for (const art::Rgb6& c : *opened.palette)
        f->palette.insert(f->palette.end(), {c.r, c.g, c.b});
    }
    if (opened.font) {
      f->font = opened.font->bits;
      f->glyphs = opened.font->glyphs;
      f->height = opened.font->height;
    }
    f->dots = opened.dots;
    f->ice = opened.ice;
    f->shape = shape_text(opened);
    for (const std::string& note : opened.notes) {
      if (size_note(note)) {
        f->size = note.substr(SIZE_NOTE.size());
      } else {
        f->notes.push_back(note);
      }
    }
    if (opened.sauce) {
      const art::Sauce& s = *opened.sauce;
      f->has_sauce = true;
      f->title = s.title;
      f->author = s.author;
      f->group = s.group;
      f->date = date_text(s.date);
      if (f->size.empty()) f->size = s.file_size ? size_text(s.file_size) : "none given";
      f->comments = s.comments;
    }
    for (const std::string& c : f->comments) f->comment_text.push_back(c.c_str());
    for (const std::string& n : f->notes) f->note_text.push_back(n.c_str());
    return f;
  }

  // The cells of the last few pictures opened stay; older ones are read again when wanted.
  void keep(std::size_t i) {
    kept_.erase(std::remove(kept_.begin(), kept_.end(), i), kept_.end());
    kept_.push_back(i);
    if (kept_.size() <= KEPT_PICTURES) return;
    const std::size_t old = kept_.front();
    kept_.pop_front();
    entries_[old].file.reset();
    put(old);
  }

  // The entry hook: the picture under the bar opened; a folder's or pack's description read.
  void open(std::uint32_t index) {
    if (index >= entries_.size()) return;
    Entry& e = entries_[index];
    try {
      if (e.kind == Kind::file) {
        open_picture(index);
        return;
      }
      if (e.kind == Kind::up || e.described) return;
      e.described = true;
      const Place p = place_of(e);
      const std::vector<Entry> inside = list_of(p, false);
      std::size_t folders = 0;
      for (const Entry& i : inside) folders += i.kind != Kind::file;
      const std::size_t files = inside.size() - folders;
      e.what = e.kind == Kind::pack ? p.pack->format() + " pack: " : "";
      if (inside.empty()) e.what += "empty";
      if (folders > 0) e.what += art::counted(folders) + (folders == 1 ? " folder" : " folders");
      if (folders > 0 && files > 0) e.what += ", ";
      if (files > 0) e.what += art::counted(files) + (files == 1 ? " file" : " files");
      const std::size_t d = description_index(inside);
      if (d < inside.size()) e.about = description_of(inside[d], p.pack.get());
    } catch (const PackError& x) {
      e.problem = x.what();
    } catch (const std::bad_alloc&) {
      e.problem = NO_MEMORY;
    }
    set_about_text(e);
    put(index);
  }

  // The place a folder or pack entry leads to; a pack is read for it (PackError).
  Place place_of(const Entry& e) {
    const Place& here = places_.back();
    Place p;
    p.came_through = e.name;
    p.heading = here.kind == Place::Kind::named
                    ? shown_name(e.path.empty() ? e.name : e.path)
                    : here.heading + "/" + shown_name(e.name, here.pack != nullptr);
    if (here.kind == Place::Kind::pack) {
      p.kind = Place::Kind::pack;
      p.pack = here.pack;
      p.inner = e.inner;
    } else if (e.kind == Kind::folder) {
      p.kind = Place::Kind::folder;
      p.path = e.path;
    } else {
      p.kind = Place::Kind::pack;
      p.path = e.path;
      p.pack = e.source >= 0 ? source_pack(e.source) : nullptr;
      if (!p.pack) {
        std::string problem;
        p.pack = read_pack(e.path, problem);
        if (!p.pack) throw PackError(problem);
      }
    }
    return p;
  }

  // The pack at `path`, read whole into memory; the last one read is kept, as the list goes in
  // and out of it.
  std::shared_ptr<Pack> read_pack(const std::string& path, std::string& problem) {
    if (last_pack_ && last_pack_path_ == path) return last_pack_;
    try {
      auto pack = std::make_shared<Pack>(path, art::read_input_file(path, MAX_PACK_BYTES));
      last_pack_ = pack;
      last_pack_path_ = path;
      return pack;
    } catch (const art::InputFileError& e) {
      const std::string line = e.what();
      problem = line.rfind(path + ": ", 0) == 0 ? line.substr(path.size() + 2) : line;
    } catch (const PackError& e) {
      problem = e.what();
    } catch (const std::bad_alloc&) {
      problem = NO_MEMORY;
    }
    return nullptr;
  }

  // The enter hook: into a folder or pack, or up. A folder that cannot be listed stays shut,
  // marked with the reason.
  std::size_t enter(std::uint32_t index) {
    if (index >= entries_.size()) return 0;
    Entry& e = entries_[index];
    if (e.kind == Kind::up) {
      const std::string came_through = places_.back().came_through;
      places_.pop_back();
      std::vector<Entry> entries;
      try {
        entries = list_of(places_.back(), places_.size() > 1);
      } catch (const PackError&) {
        // The folder went away meanwhile: an empty list of it, and up from there.
      } catch (const std::bad_alloc&) {
      }
      show(std::move(entries));
      publish();
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind != Kind::file && entries_[i].name == came_through) return i;
      }
      return 0;
    }
    if (e.kind == Kind::file || !e.problem.empty()) return index;
    try {
      places_.push_back(place_of(e));
      try {
        std::vector<Entry> entries = list_of(places_.back(), true);
        show(std::move(entries));
        publish();
        return 0;
      } catch (...) {
        places_.pop_back();
        throw;
      }
    } catch (const PackError& x) {
      e.problem = x.what();
    } catch (const std::bad_alloc&) {
      e.problem = NO_MEMORY;
    }
    put(index);
    return index;
  }

  std::vector<FileSource> sources_;
  std::vector<std::shared_ptr<Pack>> source_packs_;  // by source: the packs given in memory
  art::OpenOptions options_;
  Place root_;
  std::string single_problem_;  // the folder or pack given alone cannot be listed: why
  std::size_t root_size_ = 0;
  std::vector<Place> places_;  // the first list's place first, the one shown last
  std::vector<Entry> entries_;
  std::vector<quillmoor::FileEntry> table_;
  std::deque<std::size_t> kept_;  // entries whose pictures are open, oldest first
  std::vector<std::string> place_about_;
  std::size_t place_description_ = 0;
  std::shared_ptr<Pack> last_pack_;
  std::string last_pack_path_;
};

std::string file_label(const std::string& path) {
  return cut_to(shown_name(base_name(path)), quillmoor::LABEL_MAX);
}

std::unique_ptr<OpenedFiles> open_files(std::vector<FileSource> sources, std::string_view program,
                                        std::string& refusal, const FileOptions& options) {
  try {
    return std::make_unique<OpenedFiles>(std::move(sources), options);
  } catch (const TooManyFiles& e) {
    refusal = program.empty() ? e.what() : std::string(program) + ": " + e.what();
  } catch (const NothingToShow& e) {
    refusal.clear();
    for (const std::string& line : e.lines()) {
      refusal += (refusal.empty() ? "" : "\n") + art::printable(line);
    }
  } catch (const art::OpenError& e) {
    refusal = art::printable(e.what());
  } catch (const std::bad_alloc&) {
    refusal = NO_MEMORY;
  }
  return nullptr;
}

OpenedFiles::OpenedFiles(std::vector<FileSource> sources, const FileOptions& options)
    : lists_(std::make_unique<Lists>(std::move(sources), options)) {}

OpenedFiles::~OpenedFiles() {
  if (installed == lists_.get()) uninstall();
}

std::size_t OpenedFiles::size() const {
  return lists_->root_size();
}

void OpenedFiles::install() const {
  lists_->install();
}

void OpenedFiles::uninstall() {
  installed = nullptr;
  quillmoor::file_table = nullptr;
  quillmoor::file_count = 0;
  quillmoor::file_list_hooks = {nullptr, nullptr, nullptr};
  quillmoor::file_list_place = nullptr;
}

}  // namespace frontend

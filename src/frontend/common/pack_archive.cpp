// Packs through libarchive, from memory: the formats art packs came in that Debian's libarchive
// reads (ZIP, LHA/LZH, 7-Zip, RAR and RAR 5). libarchive only ever hands the members' bytes
// over; nothing is written to disk.
#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <memory>

#include "art/binary.h"
#include "common/pack_reader.h"

namespace frontend::pack_reader {
namespace {

struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

std::string why(archive* a) {
  const char* s = archive_error_string(a);
  return s && *s ? s : "cannot be read";
}

// libarchive turns some formats' names into Unicode and back through the locale, and the C
// locale holds no character past ASCII: while it reads, this thread's character type is UTF-8's
// (the process's locale is left alone).
class Utf8Names {
 public:
  Utf8Names() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
    if (utf8_) before_ = ::uselocale(utf8_);
  }
  ~Utf8Names() {
    if (!utf8_) return;
    ::uselocale(before_);
    ::freelocale(utf8_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t utf8_;
  locale_t before_ = LC_GLOBAL_LOCALE;
};

Reader open_reader(std::span<const std::uint8_t> pack) {
  Reader a(archive_read_new());
  if (!a) throw PackError("out of memory");
  archive_read_support_format_zip(a.get());
  archive_read_support_format_lha(a.get());
  archive_read_support_format_7zip(a.get());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  // Names in LHA and RAR headers without a character set of their own are DOS's code page;
  // ZIP's come as their bytes, told apart from UTF-8 where they are shown.
  archive_read_set_options(a.get(), "lha:hdrcharset=CP437,rar:hdrcharset=CP437");
  if (archive_read_open_memory(a.get(), pack.data(), pack.size()) != ARCHIVE_OK) {
    throw PackError("not a pack read here: " + why(a.get()));
  }
  return a;
}

std::string format_of(archive* a) {
  switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
      return "ZIP";
    case ARCHIVE_FORMAT_LHA:
      return "LHA";
    case ARCHIVE_FORMAT_7ZIP:
      return "7-Zip";
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
      return "RAR";
    default:
      return "pack";
  }
}

// The name as stored: UTF-8 where the pack says it is, else its bytes as they are.
std::string path_of(archive_entry* e) {
  if (const char* name = archive_entry_pathname(e)) return name;
  if (const char* utf8 = archive_entry_pathname_utf8(e)) return utf8;
  return "(a name that cannot be read)";
}

// The next header, or false at the end; a warning is read past, an error ends the pack.
bool next(archive* a, archive_entry*& e) {
  const int r = archive_read_next_header(a, &e);
  if (r == ARCHIVE_EOF) return false;
  if (r == ARCHIVE_OK || r == ARCHIVE_WARN) return true;
  throw PackError(why(a));
}

}  // namespace

std::vector<PackMember> index(std::span<const std::uint8_t> pack, std::size_t max_members,
                              std::string& format) {
  const Utf8Names names;
  const Reader a = open_reader(pack);
  std::vector<PackMember> members;
  archive_entry* e = nullptr;
  while (next(a.get(), e)) {
    if (members.size() == max_members) {
      throw PackError("more than " + art::counted(max_members) + " entries");
    }
    PackMember m;
    m.path = path_of(e);
    m.size_known = archive_entry_size_is_set(e) != 0;
    m.size = m.size_known ? std::uint64_t(std::max<la_int64_t>(archive_entry_size(e), 0)) : 0;
    const auto type = archive_entry_filetype(e);
    m.folder = type == AE_IFDIR;
    if (type == AE_IFLNK) {
      m.problem = "a link, not a file";
    } else if (type != AE_IFREG && type != AE_IFDIR && type != 0) {
      m.problem = "not a file";
    } else if (archive_entry_is_encrypted(e)) {
      m.problem = "encrypted";
    }
    members.push_back(std::move(m));
  }
  format = format_of(a.get());
  return members;
}

void contents(std::span<const std::uint8_t> pack, std::span<const std::size_t> wanted,
              std::span<const std::size_t> caps,
              const std::function<void(std::size_t, MemberContent&&)>& take) {
  std::size_t at = 0;  // into wanted
  const Utf8Names names;
  try {
    const Reader a = open_reader(pack);
    archive_entry* e = nullptr;
    for (std::size_t member = 0; at < wanted.size() && next(a.get(), e); ++member) {
      if (member != wanted[at]) continue;  // the next header skips its data
      MemberContent c;
      const std::size_t cap = caps[at];
      if (archive_entry_size_is_set(e)) {
        c.bytes.reserve(std::min(cap, std::size_t(std::max<la_int64_t>(archive_entry_size(e), 0))));
      }
      std::uint8_t block[65536];
      while (c.bytes.size() < cap) {
        const la_ssize_t n =
            archive_read_data(a.get(), block, std::min(sizeof block, cap - c.bytes.size()));
        if (n < 0) {
          c = {{}, why(a.get())};
          break;
        }
        if (n == 0) break;
        c.bytes.insert(c.bytes.end(), block, block + n);
      }
      take(wanted[at++], std::move(c));
    }
  } catch (const PackError& e) {
    for (; at < wanted.size(); ++at) take(wanted[at], {{}, e.what()});
  }
  for (; at < wanted.size(); ++at) take(wanted[at], {{}, "not in the pack"});
}

}  // namespace frontend::pack_reader

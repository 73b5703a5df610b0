// Packs in the web page: zips only, through the zip reader bundled into the page (fflate, from
// npm), over the pack's bytes where they lie in this program's memory. Its index is read without
// unpacking anything; a member is unpacked only when it is asked for, and only when its entry
// says it holds no more than may be read.
#include <emscripten.h>

#include "common/pack_reader.h"

namespace frontend::pack_reader {
namespace {

// The bodies are JavaScript (page.js defines quillmoorZip).
// clang-format off
EM_JS(int, js_zip_index, (const std::uint8_t* at, int size, int max), {
  return quillmoorZip.index(HEAPU8.subarray(at, at + size), max);
});
EM_JS(int, js_zip_text_size, (int member, int which), {
  return quillmoorZip.text(member, which).length;
});
EM_JS(void, js_zip_copy_text, (int member, int which, std::uint8_t* to), {
  HEAPU8.set(quillmoorZip.text(member, which), to);
});
EM_JS(double, js_zip_size, (int member), {
  return quillmoorZip.members[member].size;
});
EM_JS(int, js_zip_read, (const std::uint8_t* at, int size, int member, double cap), {
  return quillmoorZip.read(HEAPU8.subarray(at, at + size), member, cap);
});
EM_JS(void, js_zip_take, (std::uint8_t* to), {
  quillmoorZip.take(HEAPU8, to);
});
// clang-format on

// What the page holds for member `member` (-1: the last error): 0 its name, 1 its problem.
std::string text(int member, int which) {
  std::string out(std::size_t(js_zip_text_size(member, which)), '\0');
  js_zip_copy_text(member, which, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

}  // namespace

std::vector<PackMember> index(std::span<const std::uint8_t> pack, std::size_t max_members,
                              std::string& format) {
  const int count = js_zip_index(pack.data(), int(pack.size()), int(max_members));
  if (count < 0) throw PackError(text(-1, 1));
  format = "ZIP";
  std::vector<PackMember> members(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    PackMember& m = members[std::size_t(i)];
    m.path = text(i, 0);
    m.problem = text(i, 1);
    m.size = std::uint64_t(js_zip_size(i));
    m.size_known = true;
    m.folder = !m.path.empty() && m.path.back() == '/';
  }
  return members;
}

void contents(std::span<const std::uint8_t> pack, std::span<const std::size_t> wanted,
              std::span<const std::size_t> caps,
              const std::function<void(std::size_t, MemberContent&&)>& take) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    MemberContent c;
    const int size = js_zip_read(pack.data(), int(pack.size()), int(wanted[i]), double(caps[i]));
    if (size < 0) {
      c.problem = text(-1, 1);
    } else {
      c.bytes.resize(std::size_t(size));
      js_zip_take(c.bytes.data());
    }
    take(wanted[i], std::move(c));
  }
}

}  // namespace frontend::pack_reader

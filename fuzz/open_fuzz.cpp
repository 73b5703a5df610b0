// libFuzzer target for opening a file of any kind: any bytes either open as a picture that keeps
// the model's rules or are refused with an OpenError; nothing else may happen, and nothing may
// grow with the numbers inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "art/open_file.h"

namespace {

// The name decides the kind where the bytes and SAUCE do not.
constexpr const char* NAMES[] = {"f.ans", "f.bin", "f.txt", "f.pcb",
                                 "f.xb",  "f.adf", "f.idf", "f.tnd"};

void check(const art::OpenedFile& f, const art::OpenOptions& options) {
  const art::Image& image = f.image;
  const int max = options.wide ? art::MAX_COLUMNS : art::COLUMNS;
  if (image.columns() < 1 || image.columns() > max) std::abort();
  if (!options.wide && image.columns() != art::COLUMNS) std::abort();
  if (image.rows() < 1 || image.rows() > art::MAX_OPEN_ROWS) std::abort();
  if (image.cells().size() != std::size_t(image.rows()) * std::size_t(image.columns())) {
    std::abort();
  }
  if (f.dots != 8 && f.dots != 9) std::abort();
  if (f.palette) {
    for (const art::Rgb6 c : *f.palette) {
      if (c.r > 63 || c.g > 63 || c.b > 63) std::abort();
    }
  }
  if (f.font) {
    if (f.font->height < 1 || f.font->height > art::Font::MAX_HEIGHT) std::abort();
    if (f.font->glyphs != 256 && f.font->glyphs != 512) std::abort();
    if (f.font->bits.size() != std::size_t(f.font->glyphs * f.font->height)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the name and the options.
  if (size == 0) return 0;
  const std::string name = NAMES[data[0] % 8];
  art::OpenOptions options;
  options.wide = (data[0] & 0x08) != 0;
  options.columns = (data[0] & 0x10) ? 1 + data[0] % 200 : 0;
  if (!options.wide && options.columns > art::COLUMNS) options.columns = 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  try {
    check(art::open_bytes(name, bytes, options), options);
  } catch (const art::OpenError& e) {
    if (e.problem().empty()) std::abort();
  }
  // The summary a list reads must not fail on any bytes.
  const art::FileSummary s = art::probe_bytes(name, bytes);
  if (s.size != bytes.size()) std::abort();
  return 0;
}

// libFuzzer target for the ANSI art converter: any bytes either convert to an image that keeps
// the cell rules or raise FormatError; nothing else may happen, and nothing may grow with the
// numbers inside the escape sequences.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "art/ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks a row limit, so the limits are exercised at small sizes too, and the
  // reading: strict as the build's, lenient as for opened files, plain text or raw .bin.
  if (size == 0) return 0;
  art::Options options;
  options.max_rows = data[0] % 2 ? art::DEFAULT_MAX_ROWS : 1 + data[0] % 8;
  options.lenient = (data[0] & 0x10) != 0;
  options.text = (data[0] & 0x60) == 0x20;
  const bool bin = (data[0] & 0x60) == 0x40;
  try {
    const art::Conversion conv = bin ? art::convert_bin({data + 1, size - 1}, options)
                                     : art::convert({data + 1, size - 1}, options);
    const art::Image& image = conv.image;
    if (image.rows() < 0 || image.rows() > options.max_rows) std::abort();
    for (const art::Cell c : image.cells()) {
      if (!bin && (c.ch == 0) != (c.attr == 0)) std::abort();
    }
    if (image.to_bin().size() != static_cast<std::size_t>(image.rows()) * 160) std::abort();
  } catch (const art::FormatError& e) {
    if (e.line() < 1) std::abort();
  }
  return 0;
}

// ANSI art (.ans) to text-mode cells: code page 437 bytes with CSI colour and cursor sequences,
// then the 0x1A end-of-file mark and an optional SAUCE record.
//
// The picture is the one the scene's renderers draw. Where renderers disagree on a construct
// (a lone CR, ESC[m, an empty SGR parameter, a tab, a position 0), the converter reports an
// error instead of picking one reading.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "art/error.h"
#include "art/image.h"
#include "art/sauce.h"

namespace art {

// The tallest picture a screen image can hold (its row count is one byte).
inline constexpr int kDefaultMaxRows = 255;

struct Options {
  int max_rows = kDefaultMaxRows;
};

struct Conversion {
  Image image;
  std::optional<Sauce> sauce;
  int sauce_line = 0;
};

// Converts a whole .ans file. Throws FormatError with the source line of the first problem.
//
// The image has the SAUCE "lines" rows when the record gives them (0 means not given), else as
// many rows as the art writes. Cells never written are empty (character 0, attribute 0); a
// written cell of attribute 0 is empty too, and a written character 0 becomes a blank, so a
// character is 0 exactly when its attribute is.
Conversion convert(std::span<const std::uint8_t> file, const Options& options = {});

}  // namespace art

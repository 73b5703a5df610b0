// Reading the fields of binary art formats: little-endian numbers (big-endian for TundraDraw),
// and the limits every reader checks the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "art/ansi.h"
#include "art/artwork.h"
#include "art/error.h"

namespace art {

inline std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}

// The widest picture the reading accepts.
inline int widest(const Options& options) {
  return options.max_columns < MAX_COLUMNS ? options.max_columns : MAX_COLUMNS;
}

// "XBin width 132: wider than the 80 columns of the screen", at the field's offset.
inline void check_width(const std::string& what, long width, const Options& options,
                        std::size_t offset) {
  const int max = widest(options);
  if (width > max) {
    throw OffsetError(offset, what + " " + std::to_string(width) + ": wider than the " +
                                  std::to_string(max) + " columns " +
                                  (max == COLUMNS ? "of the screen" : "a picture may have"));
  }
}

inline void check_rows(const std::string& what, long rows, const Options& options,
                       std::size_t offset) {
  if (rows > options.max_rows) {
    throw OffsetError(offset, what + " " + std::to_string(rows) + " rows: beyond the " +
                                  std::to_string(options.max_rows) + " rows a picture may have");
  }
}

// A DAC entry of three 6-bit values at `at`, each checked.
inline Rgb6 read_rgb6(std::span<const std::uint8_t> b, std::size_t at, const std::string& format) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (b[at + k] > 63) {
      throw OffsetError(at + k, format + " palette value " + std::to_string(b[at + k]) +
                                    " above 63 (the DAC holds 6 bits)");
    }
  }
  return {b[at], b[at + 1], b[at + 2]};
}

// "iCE Draw file cut short: 100 bytes where the font and palette need 4,144".
inline std::string counted(std::size_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace art

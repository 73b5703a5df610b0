#include "art/tundra.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "art/binary.h"

namespace art {
namespace {

constexpr std::uint8_t POSITION = 1;
constexpr std::uint8_t FOREGROUND = 2;
constexpr std::uint8_t BACKGROUND = 4;
constexpr std::uint8_t BOTH = 6;

using Rgb = std::uint32_t;  // 0xRRGGBB

struct TrueCell {
  std::uint8_t ch = 0;
  Rgb fg = 0, bg = 0;
};

std::uint8_t component(Rgb c, int shift) {
  return static_cast<std::uint8_t>(c >> shift & 0xFF);
}

// 8 bits to the DAC's 6, to the nearest.
std::uint8_t to_dac(std::uint8_t v) {
  return static_cast<std::uint8_t>((v * 63 + 127) / 255);
}

// The DAC's 6 bits to 8, as the VGA's output widens them.
Rgb widened(Rgb6 c) {
  const auto w = [](std::uint8_t v) { return Rgb((v << 2) | (v >> 4)); };
  return w(c.r) << 16 | w(c.g) << 8 | w(c.b);
}

long distance(Rgb a, Rgb b) {
  long d = 0;
  for (int shift : {16, 8, 0}) {
    const long x = long(component(a, shift)) - component(b, shift);
    d += x * x;
  }
  return d;
}

class Stream {
 public:
  Stream(std::span<const std::uint8_t> data, int columns, const Options& options)
      : data_(data), columns_(columns), options_(options) {}

  void run() {
    std::size_t at = TUNDRA_HEADER_SIZE;
    while (at < data_.size()) {
      const std::uint8_t b = data_[at];
      if (b == POSITION) {
        need(at, 9, "cursor position");
        const std::uint32_t row = be32(data_, at + 1), col = be32(data_, at + 5);
        if (col >= std::uint32_t(columns_)) {
          throw OffsetError(at, "TundraDraw cursor moved to column " + std::to_string(col + 1) +
                                    ", beyond the " + std::to_string(columns_) + " columns");
        }
        if (row >= std::uint32_t(options_.max_rows)) {
          throw OffsetError(at, "TundraDraw cursor moved to row " + std::to_string(row + 1) +
                                    ", beyond the " + std::to_string(options_.max_rows) +
                                    " rows a picture may have");
        }
        row_ = int(row), col_ = int(col);
        at += 9;
      } else if (b == FOREGROUND || b == BACKGROUND) {
        need(at, 6, "colour");
        (b == FOREGROUND ? fg_ : bg_) = be32(data_, at + 2) & 0xFFFFFF;
        put_after_code(data_[at + 1], at);
        at += 6;
      } else if (b == BOTH) {
        need(at, 10, "colours");
        fg_ = be32(data_, at + 2) & 0xFFFFFF;
        bg_ = be32(data_, at + 6) & 0xFFFFFF;
        put_after_code(data_[at + 1], at);
        at += 10;
      } else {
        put(b, at);
        ++at;
      }
    }
  }

  const std::vector<TrueCell>& cells() const { return cells_; }
  int rows() const { return rows_; }

 private:
  void need(std::size_t at, std::size_t bytes, const std::string& what) const {
    if (at + bytes > data_.size()) {
      throw OffsetError(at, "TundraDraw " + what + " cut short by the end of the file");
    }
  }

  // The character behind a colour code; one that is a code's own byte draws nothing (renderers
  // read it so: such a character cannot be drawn at all).
  void put_after_code(std::uint8_t ch, std::size_t at) {
    if (ch != POSITION && ch != FOREGROUND && ch != BACKGROUND && ch != BOTH) put(ch, at);
  }

  void put(std::uint8_t ch, std::size_t at) {
    if (col_ == columns_) ++row_, col_ = 0;
    if (row_ >= options_.max_rows) {
      throw OffsetError(at, "TundraDraw picture reaches row " + std::to_string(row_ + 1) +
                                ", beyond the " + std::to_string(options_.max_rows) +
                                " rows a picture may have");
    }
    if (row_ >= rows_) {
      rows_ = row_ + 1;
      cells_.resize(std::size_t(rows_) * std::size_t(columns_));
    }
    cells_[std::size_t(row_) * std::size_t(columns_) + std::size_t(col_)] = {ch, fg_, bg_};
    ++col_;
  }

  std::span<const std::uint8_t> data_;
  int columns_;
  const Options& options_;
  int row_ = 0, col_ = 0, rows_ = 0;
  // Before any colour code, black on black (what renderers start with).
  Rgb fg_ = 0, bg_ = 0;
  std::vector<TrueCell> cells_;
};

// The colour numbers for the file's colours: the BIOS's where every colour is one of its
// sixteen, else the 16 most used (in the order the file first uses them) and the nearest of
// them for the rest.
struct Colours {
  std::optional<Palette> palette;
  std::map<Rgb, std::uint8_t> number;
  std::size_t distinct = 0;
  std::size_t mapped = 0;  // distinct colours drawn as another
};

Colours choose_colours(const std::vector<TrueCell>& cells) {
  struct Use {
    long count = 0;
    std::size_t first = 0;
  };
  std::map<Rgb, Use> uses;
  std::size_t order = 0;
  for (const TrueCell& c : cells) {
    for (Rgb rgb : {c.bg, c.fg}) {
      auto [it, added] = uses.try_emplace(rgb, Use{0, order});
      if (added) ++order;
      ++it->second.count;
    }
  }
  Colours out;
  out.distinct = uses.size();
  bool bios = true;
  for (const auto& entry : uses) {
    const Rgb rgb = entry.first;
    const auto* found = std::find_if(BIOS_PALETTE.begin(), BIOS_PALETTE.end(),
                                     [&](Rgb6 c) { return widened(c) == rgb; });
    if (found == BIOS_PALETTE.end()) {
      bios = false;
      break;
    }
    out.number[rgb] = std::uint8_t(found - BIOS_PALETTE.begin());
  }
  if (bios) return out;

  out.number.clear();
  std::vector<std::pair<Rgb, Use>> ranked(uses.begin(), uses.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.count != b.second.count ? a.second.count > b.second.count
                                            : a.second.first < b.second.first;
  });
  if (ranked.size() > 16) ranked.resize(16);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  Palette p{};
  std::vector<Rgb> chosen;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const Rgb rgb = ranked[i].first;
    p[i] = {to_dac(component(rgb, 16)), to_dac(component(rgb, 8)), to_dac(component(rgb, 0))};
    out.number[rgb] = std::uint8_t(i);
    chosen.push_back(rgb);
  }
  for (const auto& [rgb, use] : uses) {
    if (out.number.count(rgb)) continue;
    std::size_t best = 0;
    for (std::size_t i = 1; i < chosen.size(); ++i) {
      if (distance(rgb, chosen[i]) < distance(rgb, chosen[best])) best = i;
    }
    out.number[rgb] = std::uint8_t(best);
    ++out.mapped;
  }
  out.palette = p;
  return out;
}

}  // namespace

bool is_tundra(std::span<const std::uint8_t> file) {
  return file.size() >= TUNDRA_HEADER_SIZE && std::memcmp(file.data(), "\x18TUNDRA24", 9) == 0;
}

Artwork read_tundra(std::span<const std::uint8_t> data, int columns, const Options& options) {
  if (!is_tundra(data)) throw OffsetError(0, "no TundraDraw signature (0x18 and \"TUNDRA24\")");
  Stream stream(data, columns, options);
  stream.run();
  if (stream.rows() == 0) {
    throw OffsetError(TUNDRA_HEADER_SIZE, "TundraDraw file without characters (no rows)");
  }
  const Colours colours = choose_colours(stream.cells());
  Artwork out;
  out.dots = 8;
  out.ice = true;
  out.palette = colours.palette;
  out.image = Image(columns);
  out.image.resize(stream.rows());
  for (std::size_t i = 0; i < stream.cells().size(); ++i) {
    const TrueCell& c = stream.cells()[i];
    const int attr = colours.number.at(c.bg) << 4 | colours.number.at(c.fg);
    out.image.set(int(i / std::size_t(columns)), int(i % std::size_t(columns)),
                  Cell{c.ch, std::uint8_t(attr)}, 1);
  }
  if (colours.mapped > 0) {
    out.notes.push_back("TundraDraw colours: " + std::to_string(colours.distinct) +
                        " in the file, " + std::to_string(colours.mapped) +
                        " drawn as the nearest of the 16 most used");
  }
  return out;
}

}  // namespace art

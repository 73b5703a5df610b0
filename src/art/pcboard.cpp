#include "art/pcboard.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace art {
namespace {

// The macros that act on the sending, not on the screen.
constexpr std::array<std::string_view, 11> SILENT = {
    "AUTOMORE", "BEEP", "CLREOL", "HANGUP", "MORE", "PAUSE", "POFF", "PON", "QOFF", "QON", "WAIT"};
// Longest macro name read, with its parameter.
constexpr std::size_t MAX_NAME = 16;

int hex_digit(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

// The upper-cased name between the '@' at `at` and the next '@', if it is short and plain.
std::optional<std::string> name_at(std::span<const std::uint8_t> art, std::size_t at) {
  std::string name;
  for (std::size_t i = at + 1; i < art.size() && name.size() <= MAX_NAME; ++i) {
    const std::uint8_t b = art[i];
    if (b == '@') return name;
    if (!std::isalnum(b) && b != ':') return std::nullopt;
    name += static_cast<char>(std::toupper(b));
  }
  return std::nullopt;
}

// The number after "NAME:" in a macro name, 1-999.
std::optional<int> parameter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<PcbCode> pcboard_code_at(std::span<const std::uint8_t> art, std::size_t at) {
  if (at >= art.size() || art[at] != '@') return std::nullopt;
  if (at + 3 < art.size() && (art[at + 1] == 'X' || art[at + 1] == 'x')) {
    const int b = hex_digit(art[at + 2]), f = hex_digit(art[at + 3]);
    if (b >= 0 && f >= 0) return PcbCode{PcbCode::Kind::colour, 4, b << 4 | f};
  }
  const std::optional<std::string> name = name_at(art, at);
  if (!name) return std::nullopt;
  const std::size_t length = name->size() + 2;
  if (*name == "CLS") return PcbCode{PcbCode::Kind::clear_screen, length, 0};
  if (const std::optional<int> column = parameter(*name, "POS:"); column && *column > 0) {
    return PcbCode{PcbCode::Kind::position, length, *column};
  }
  if (parameter(*name, "DELAY:")) return PcbCode{PcbCode::Kind::silent, length, 0};
  for (std::string_view silent : SILENT) {
    if (*name == silent) return PcbCode{PcbCode::Kind::silent, length, 0};
  }
  return std::nullopt;
}

bool starts_like_pcboard(std::span<const std::uint8_t> art) {
  const std::optional<PcbCode> code = pcboard_code_at(art, 0);
  return code && (code->kind == PcbCode::Kind::colour || code->kind == PcbCode::Kind::clear_screen);
}

}  // namespace art

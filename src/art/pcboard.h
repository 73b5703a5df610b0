// PCBoard display files: text with @-codes that the BBS acts on as it sends the file. @Xbf sets
// the colour (b background, f foreground, hexadecimal: the attribute byte), @CLS@ clears the
// screen, @POS:nn@ advances the cursor to column nn; the codes that only pace the sending
// (@PAUSE@, @MORE@, @DELAY:nn@, ...) draw nothing. Macros that stand for the caller's data
// (@USER@, @DATE@, ...) have no value outside the BBS and stay as the text they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace art {

struct PcbCode {
  enum class Kind { colour, clear_screen, position, silent };
  Kind kind = Kind::silent;
  std::size_t length = 0;  // bytes the code takes, from its '@'
  int value = 0;           // colour: the attribute; position: the 1-based column
};

// The code starting at `at` (where the art holds a '@'), or none when the bytes there are text.
std::optional<PcbCode> pcboard_code_at(std::span<const std::uint8_t> art, std::size_t at);

// Whether the art opens the way PCBoard files do: with a colour code or @CLS@.
bool starts_like_pcboard(std::span<const std::uint8_t> art);

}  // namespace art

// Turns frames into the bytes that bring a terminal from the last frame drawn to the next:
// only the cells that changed, with as few cursor moves and colour changes as it can, whole-row
// moves done by scrolling, each frame as one synchronized update so no terminal shows half of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/screen.h"

namespace terminal {

// 24-bit colour (SGR 38;2 / 48;2), or the 256-colour palette (SGR 38;5 / 48;5) for terminals
// that do not announce 24-bit colour.
enum class ColourDepth : std::uint8_t { direct, indexed };

// Where the 80x25 picture sits in the terminal (0-based), and the terminal's width.
struct Placement {
  int top = 0;
  int left = 0;
  int terminal_columns = COLUMNS;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The 256-colour palette entry nearest to `c` among the colour cube and the grey ramp (16-255,
// whose values every terminal shares; 0-15 vary with the terminal's theme), and its value.
std::uint8_t nearest_indexed(Rgb c);
Rgb indexed_value(std::uint8_t index);

// Appends `cp` as UTF-8.
void append_utf8(char32_t cp, std::string& out);

// The vertical move k (rows; positive: the picture moved up) for which scrolling the shown rows
// and redrawing the rest costs fewer cells than redrawing without it; 0 when no scroll pays.
int best_row_shift(const std::array<TermCell, CELLS>& shown,
                   const std::array<TermCell, CELLS>& next);

class FrameEncoder {
 public:
  explicit FrameEncoder(ColourDepth depth, Placement placement = {})
      : depth_(depth), placement_(placement) {}

  // The terminal no longer shows what was drawn (resized, resumed, cleared): the next frame is
  // drawn in full onto a cleared screen.
  void invalidate() { valid_ = false; }
  void set_placement(Placement placement);
  ColourDepth depth() const { return depth_; }

  // Appends the update from the last frame to `next` to `out`; appends nothing when the terminal
  // already shows `next`. Returns the number of bytes appended.
  std::size_t encode(const TermFrame& next, std::string& out);

 private:
  // The terminal's current SGR state as far as we know it.
  struct Pen {
    bool known = false;
    std::optional<Rgb> fg, bg;  // nullopt: the terminal's default colour
    bool blink = false;
  };

  void move_to(int row, int col, std::string& out);
  void set_pen(const TermCell& cell, std::string& out);
  void put(int row, int col, const TermCell& cell, std::string& out);
  void scroll(int shift, std::string& out);
  bool prints_as_is(const TermCell& cell) const;
  void append_colour(bool foreground, Rgb c, std::string& out) const;

  ColourDepth depth_;
  Placement placement_;
  bool valid_ = false;
  std::array<TermCell, CELLS> shown_{};
  Pen pen_;
  // The cursor in picture coordinates, when known.
  bool cursor_known_ = false;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = false;
};

}  // namespace terminal

// Turns frames into the bytes that bring a terminal from the last frame drawn to the next:
// only the cells that changed, with as few cursor moves and colour changes as it can, whole-row
// moves done by scrolling, each frame as one synchronized update so no terminal shows half of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/term_frame.h"

namespace terminal {

// How cell colours are written: 24-bit colour (SGR 38;2 / 48;2); the 256-colour palette (SGR
// 38;5 / 48;5); the terminal's 16 colours (SGR 30-37 and 90-97, 40-47 and 100-107); or its 8
// colours, with the bright foregrounds as bold (SGR 1 / 22) and 8 backgrounds.
enum class ColourDepth : std::uint8_t { direct, indexed, sixteen, eight };

// How whole rows are moved inside the scroll region: not at all (the rows are drawn again),
// with SU / SD (CSI n S, CSI n T), or with index / reverse index at the region's edges (ESC D,
// ESC M), which the VT100 and the Linux console have.
enum class ScrollMethod : std::uint8_t { none, lines, index };

// What the terminal takes, beyond cursor positioning, SGR and erasing.
struct TerminalOutput {
  ColourDepth colours = ColourDepth::direct;
  // The Linux console: its 16 colours are set from the frame's (ESC ] P), the cells name them by
  // number with 8-colour SGR, and a colour change is a palette change that repaints no cell.
  bool console_palette = false;
  bool synchronized_update = true;  // mode 2026 around each frame
  ScrollMethod scroll = ScrollMethod::lines;
  bool utf8 = true;  // else every character is a printable ASCII look-alike
};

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

// The standard VGA colour `colour` (0-15) in 8 bits, the nearest of the first `count` of them
// to `c`, and the terminal's colour number (ANSI order: red is 1, blue 4) of VGA colour `colour`
// (blue is 1, red 4).
Rgb standard_value(std::uint8_t colour);
std::uint8_t nearest_standard(Rgb c, int count = 16);
// With 16 or 8 colours a cell keeps the colour it shows while that is no more than this much
// farther (in squared distance, as 5/4) from its colour than the nearest: a colour passing
// between two of them (the bar's pulse from black to cyan) does not flicker through a third
// that is nearest for a frame.
inline constexpr int KEEP_SHOWN_NUMERATOR = 5, KEEP_SHOWN_DENOMINATOR = 4;
constexpr std::uint8_t ansi_colour(std::uint8_t colour) {
  return std::uint8_t((colour & 0x0A) | ((colour & 1) << 2) | ((colour >> 2) & 1));
}

// Appends `cp` as UTF-8.
void append_utf8(char32_t cp, std::string& out);

// The vertical move k (rows; positive: the picture moved up) for which scrolling the shown rows
// and redrawing the rest costs fewer cells than redrawing without it; 0 when no scroll pays.
int best_row_shift(const std::array<TermCell, CELLS>& shown,
                   const std::array<TermCell, CELLS>& next);

class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalOutput output, Placement placement = {})
      : output_(output), placement_(placement) {}
  explicit FrameEncoder(ColourDepth depth, Placement placement = {})
      : FrameEncoder(TerminalOutput{depth}, placement) {}

  // The terminal no longer shows what was drawn (resized, resumed, cleared): the next frame is
  // drawn in full onto a cleared screen.
  void invalidate() { valid_ = false; }
  void set_placement(Placement placement);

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
  // `next` in the colours and characters the terminal shows.
  TermFrame quantize(const TermFrame& next) const;
  void update_palette(const std::array<Rgb, PALETTE_SIZE>& palette, std::string& out);

  TerminalOutput output_;
  Placement placement_;
  bool valid_ = false;
  std::array<TermCell, CELLS> shown_{};
  Pen pen_;
  // The cursor in picture coordinates, when known.
  bool cursor_known_ = false;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = false;
  // The console's palette as last set, when known.
  bool palette_known_ = false;
  std::array<Rgb, PALETTE_SIZE> palette_{};
};

}  // namespace terminal

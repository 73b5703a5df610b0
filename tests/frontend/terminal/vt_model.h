// A small model of a terminal that understands exactly the sequences a correct encoder may send
// (cursor position and forward moves, SGR colours and blink, clear screen, scroll region and
// scrolling, synchronized update and cursor visibility) and records anything else as a fault.
// Tests compare what it shows with the frame that was encoded.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/encoder.h"
#include "terminal/glyphs.h"
#include "terminal/term_frame.h"

namespace terminal::test {

struct VtCell {
  char32_t ch = U' ';
  std::optional<Rgb> fg, bg;  // nullopt: the terminal's default
  bool blink = false;
  // With 16 or 8 colours: the colour numbers (ANSI order) the cell is drawn in; -1 default.
  int fg_number = -1, bg_number = -1;
};

class VtModel {
 public:
  VtModel(int columns, int rows, ColourDepth depth = ColourDepth::direct)
      : VtModel(columns, rows, TerminalOutput{depth}) {}
  VtModel(int columns, int rows, TerminalOutput output)
      : columns_(columns),
        rows_(rows),
        depth_(output.colours),
        output_(output),
        cells_(std::size_t(columns * rows)),
        bottom_(rows - 1) {
    for (std::uint8_t i = 0; i < PALETTE_SIZE; ++i) palette_[ansi_colour(i)] = standard_value(i);
  }

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b < 0x20 || b == 0x7F || (b >= 0x80 && !output_.utf8)) {
        faults.push_back("control byte " + std::to_string(b));
        ++i;
      } else {
        i = print(bytes, i);
      }
    }
  }

  const VtCell& at(int col, int row) const { return cells_[std::size_t(row * columns_ + col)]; }
  bool synchronized() const { return sync_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int scrolls() const { return scrolls_; }
  int palette_changes() const { return palette_changes_; }

  // Whether the picture at `p` shows `frame` (colours compared as the depth shows them).
  bool shows(const TermFrame& frame, Placement p, std::string* where = nullptr) const {
    for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < COLUMNS; ++c) {
        TermCell want = frame.cells[std::size_t(r * COLUMNS + c)];
        if (!output_.utf8) {  // ASCII look-alikes, a full block as a blank in its colour
          if (want.ch == FULL_BLOCK) want = {U' ', want.fg, want.fg, false};
          want.ch = ascii_look_alike(want.ch);
        }
        const VtCell& got = at(p.left + c, p.top + r);
        const bool same = got.ch == want.ch && near(colour_of(got, false), want.bg, frame, false) &&
                          (want.blank() || (near(colour_of(got, true), want.fg, frame, true) &&
                                            got.blink == want.blink));
        if (!same) {
          if (where) *where = "cell " + std::to_string(c) + "," + std::to_string(r);
          return false;
        }
      }
    return true;
  }

  std::vector<std::string> faults;
  std::vector<int> written;  // terminal cell index of every character printed, in order

 private:
  // The colour a cell shows: through the palette with 16 or 8 colours (bold brightening the
  // foreground with 8).
  std::optional<Rgb> colour_of(const VtCell& cell, bool foreground) const {
    if (depth_ != ColourDepth::sixteen && depth_ != ColourDepth::eight)
      return foreground ? cell.fg : cell.bg;
    int n = foreground ? cell.fg_number : cell.bg_number;
    if (n < 0) return std::nullopt;
    return palette_[std::size_t(n)];
  }
  // What the terminal can show of `c`: exactly with 24-bit colour or its palette set to the
  // frame's (the nearest palette entry for any other colour), the nearest 256-colour entry, or
  // the nearest standard colour (a background of 8 colours has only the first 8).
  std::optional<Rgb> shown(Rgb c, const TermFrame& frame, bool foreground) const {
    const int count = depth_ == ColourDepth::eight && !foreground ? 8 : PALETTE_SIZE;
    if (output_.console_palette) {
      std::uint8_t best = 0;
      for (std::uint8_t i = 0; i < count; ++i) {
        if (frame.palette[i] == c) return c;
        if (far(frame.palette[i], c) < far(frame.palette[best], c)) best = i;
      }
      return frame.palette[best];
    }
    if (depth_ == ColourDepth::indexed) return indexed_value(nearest_indexed(c));
    if (depth_ == ColourDepth::direct) return c;
    return standard_value(nearest_standard(c, count));
  }
  // Whether `got` shows `want`: the colour `shown` gives, or with 16 or 8 colours one that is
  // nearly as near (a cell keeps the colour it shows while it is).
  bool near(std::optional<Rgb> got, Rgb want, const TermFrame& frame, bool foreground) const {
    const std::optional<Rgb> best = shown(want, frame, foreground);
    if (got == best) return true;
    if (!got || !best || output_.console_palette ||
        (depth_ != ColourDepth::sixteen && depth_ != ColourDepth::eight))
      return false;
    return far(*got, want) * KEEP_SHOWN_DENOMINATOR <= far(*best, want) * KEEP_SHOWN_NUMERATOR;
  }
  static int far(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
  }

  std::size_t print(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if (b >= 0x80) {
      faults.push_back("stray UTF-8 continuation byte");
      return i + 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
      if (i + k >= s.size()) {
        faults.push_back("cut UTF-8 sequence");
        return s.size();
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (cp >= 0x80 && cp <= 0x9F) faults.push_back("C1 control character");
    if (row_ >= 0 && row_ < rows_ && col_ >= 0 && col_ < columns_) {
      const int fg = fg_number_ >= 0 && bold_ && fg_number_ < 8 ? fg_number_ + 8 : fg_number_;
      cells_[std::size_t(row_ * columns_ + col_)] = {cp, fg_, bg_, blink_, fg, bg_number_};
      written.push_back(row_ * columns_ + col_);
    }
    if (col_ < columns_ - 1) ++col_;  // line wrap off: stays in the last column
    return i + len;
  }

  std::vector<int> numbers(std::string_view body) const {
    std::vector<int> out;
    int v = 0;
    bool any = false;
    for (char c : body) {
      if (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        out.push_back(any ? v : 0);
        v = 0;
        any = false;
      }
    }
    out.push_back(any ? v : 0);
    return out;
  }

  std::size_t escape(std::string_view s, std::size_t i) {
    if (i + 1 < s.size() && (s[i + 1] == 'D' || s[i + 1] == 'M') &&
        output_.scroll == ScrollMethod::index) {
      // Index at the bottom margin, reverse index at the top one scroll the region.
      if (s[i + 1] == 'D' && row_ == bottom_) scroll(1);
      if (s[i + 1] == 'M' && row_ == top_) scroll(-1);
      if (s[i + 1] == 'D' && row_ < bottom_) ++row_;
      if (s[i + 1] == 'M' && row_ > top_) --row_;
      return i + 2;
    }
    if (i + 1 < s.size() && s[i + 1] == ']' && output_.console_palette) return palette(s, i);
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      faults.push_back("escape sequence other than CSI");
      return i + 1;
    }
    std::size_t end = i + 2;
    while (end < s.size() && s[end] >= 0x20 && s[end] <= 0x3F) ++end;
    if (end >= s.size()) {
      faults.push_back("unfinished CSI");
      return s.size();
    }
    const std::string_view body = s.substr(i + 2, end - i - 2);
    csi(body, s[end]);
    return end + 1;
  }

  // ESC ] P n rr gg bb or ESC ] R, each followed by ST.
  std::size_t palette(std::string_view s, std::size_t i) {
    std::size_t end = i + 2;
    if (s.substr(end, 1) == "R") {
      for (std::uint8_t k = 0; k < PALETTE_SIZE; ++k) palette_[ansi_colour(k)] = standard_value(k);
      end += 1;
    } else if (s.substr(end, 1) == "P" && end + 8 <= s.size()) {
      const auto hex = [&](std::size_t at) {
        return std::stoi(std::string(s.substr(at, 2)), 0, 16);
      };
      const int n = std::stoi(std::string(s.substr(end + 1, 1)), 0, 16);
      palette_[std::size_t(n)] = {std::uint8_t(hex(end + 2)), std::uint8_t(hex(end + 4)),
                                  std::uint8_t(hex(end + 6))};
      ++palette_changes_;
      end += 8;
    } else {
      faults.push_back("bad palette sequence");
      return s.size();
    }
    if (s.substr(end, 2) != "\x1b\\") faults.push_back("palette sequence without ST");
    return end + 2;
  }

  void csi(std::string_view body, char final_byte) {
    if (!body.empty() && body[0] == '?') {
      const bool set = final_byte == 'h';
      if (body == "?2026" && output_.synchronized_update)
        sync_ = set;
      else if (body == "?25")
        cursor_visible_ = set;
      else
        faults.push_back("private mode " + std::string(body));
      return;
    }
    const std::vector<int> n = numbers(body);
    switch (final_byte) {
      case 'H':
        row_ = std::max(n[0], 1) - 1;
        col_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
        break;
      case 'C':
        col_ = std::min(columns_ - 1, col_ + std::max(n[0], 1));
        break;
      case 'J':
        if (n[0] != 2) faults.push_back("partial erase");
        for (VtCell& c : cells_) c = {U' ', std::nullopt, bg_, false};
        break;
      case 'r':
        top_ = body.empty() ? 0 : std::max(n[0], 1) - 1;
        bottom_ = body.empty() ? rows_ - 1 : std::min(rows_, n[1]) - 1;
        row_ = col_ = 0;
        break;
      case 'S':
      case 'T':
        if (output_.scroll != ScrollMethod::lines)
          faults.push_back("SU/SD where the terminal has none");
        scroll(final_byte == 'S' ? std::max(n[0], 1) : -std::max(n[0], 1));
        break;
      case 'm':
        sgr(n);
        break;
      default:
        faults.push_back(std::string("CSI final ") + final_byte);
    }
  }

  void scroll(int lines) {
    ++scrolls_;
    std::vector<VtCell> old = cells_;
    for (int r = top_; r <= bottom_; ++r) {
      const int from = r + lines;
      for (int c = 0; c < columns_; ++c)
        cells_[std::size_t(r * columns_ + c)] = from >= top_ && from <= bottom_
                                                    ? old[std::size_t(from * columns_ + c)]
                                                    : VtCell{U' ', std::nullopt, bg_, false};
    }
  }

  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int v = n[k];
      const bool few_colours = depth_ == ColourDepth::sixteen || depth_ == ColourDepth::eight;
      if (v == 0) {
        fg_.reset();
        bg_.reset();
        blink_ = false;
        bold_ = false;
        fg_number_ = bg_number_ = -1;
      } else if (few_colours && v >= 30 && v <= 37) {
        fg_number_ = v - 30;
      } else if (few_colours && v >= 40 && v <= 47) {
        bg_number_ = v - 40;
      } else if (depth_ == ColourDepth::sixteen && v >= 90 && v <= 97) {
        fg_number_ = v - 90 + 8;
      } else if (depth_ == ColourDepth::sixteen && v >= 100 && v <= 107) {
        bg_number_ = v - 100 + 8;
      } else if (depth_ == ColourDepth::eight && (v == 1 || v == 22)) {
        bold_ = v == 1;
      } else if (v == 5) {
        blink_ = true;
      } else if (v == 25) {
        blink_ = false;
      } else if ((v == 38 || v == 48) && k + 1 < n.size() && !few_colours) {
        std::optional<Rgb>& target = v == 38 ? fg_ : bg_;
        if (n[k + 1] == 2 && k + 4 < n.size()) {
          if (depth_ != ColourDepth::direct) faults.push_back("24-bit colour in 256-colour mode");
          target = Rgb{std::uint8_t(n[k + 2]), std::uint8_t(n[k + 3]), std::uint8_t(n[k + 4])};
          k += 4;
        } else if (n[k + 1] == 5 && k + 2 < n.size()) {
          target = indexed_value(std::uint8_t(n[k + 2]));
          k += 2;
        } else {
          faults.push_back("bad colour");
          return;
        }
      } else {
        faults.push_back("SGR " + std::to_string(v));
      }
    }
  }

  int columns_, rows_;
  ColourDepth depth_;
  TerminalOutput output_;
  std::array<Rgb, PALETTE_SIZE> palette_{};  // by colour number, ANSI order
  int fg_number_ = -1, bg_number_ = -1;
  bool bold_ = false;
  int palette_changes_ = 0;
  std::vector<VtCell> cells_;
  int bottom_;
  int row_ = 0, col_ = 0;
  int top_ = 0;
  std::optional<Rgb> fg_, bg_;
  bool blink_ = false;
  bool sync_ = false;
  bool cursor_visible_ = true;
  int scrolls_ = 0;
};

}  // namespace terminal::test

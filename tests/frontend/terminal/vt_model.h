// A small model of a terminal that understands exactly the sequences a correct encoder may send
// (cursor position and forward moves, SGR colours and blink, clear screen, scroll region and
// scrolling, synchronized update and cursor visibility) and records anything else as a fault.
// Tests compare what it shows with the frame that was encoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/encoder.h"
#include "terminal/screen.h"

namespace terminal::test {

struct VtCell {
  char32_t ch = U' ';
  std::optional<Rgb> fg, bg;  // nullopt: the terminal's default
  bool blink = false;
};

class VtModel {
 public:
  VtModel(int columns, int rows, ColourDepth depth = ColourDepth::direct)
      : columns_(columns),
        rows_(rows),
        depth_(depth),
        cells_(std::size_t(columns * rows)),
        bottom_(rows - 1) {}

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b < 0x20 || b == 0x7F) {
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

  // Whether the picture at `p` shows `frame` (colours compared as the depth shows them).
  bool shows(const TermFrame& frame, Placement p, std::string* where = nullptr) const {
    for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < COLUMNS; ++c) {
        const TermCell& want = frame.cells[std::size_t(r * COLUMNS + c)];
        const VtCell& got = at(p.left + c, p.top + r);
        const bool same = got.ch == want.ch && got.bg == shown(want.bg) &&
                          (want.blank() || (got.fg == shown(want.fg) && got.blink == want.blink));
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
  Rgb shown(Rgb c) const {
    return depth_ == ColourDepth::indexed ? indexed_value(nearest_indexed(c)) : c;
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
      cells_[std::size_t(row_ * columns_ + col_)] = {cp, fg_, bg_, blink_};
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

  void csi(std::string_view body, char final_byte) {
    if (!body.empty() && body[0] == '?') {
      const bool set = final_byte == 'h';
      if (body == "?2026")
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
      if (v == 0) {
        fg_.reset();
        bg_.reset();
        blink_ = false;
      } else if (v == 5) {
        blink_ = true;
      } else if (v == 25) {
        blink_ = false;
      } else if ((v == 38 || v == 48) && k + 1 < n.size()) {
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

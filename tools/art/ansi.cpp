#include "art/ansi.h"

#include <algorithm>
#include <array>
#include <string>

namespace art {
namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEsc = 0x1B;

// Renderers read at most 13 parameter bytes between "ESC[" and the final byte; a longer
// sequence is not recognised by them at all.
constexpr int kMaxParameterBytes = 13;
constexpr int kMaxParameters = 16;

// ANSI colour digit (SGR 30 + n) -> text-mode colour number.
constexpr std::array<std::uint8_t, 8> kAnsiToVga = {0, 4, 2, 6, 1, 5, 3, 7};

std::string hex(std::uint8_t b) {
  constexpr char digits[] = "0123456789abcdef";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// A parsed CSI sequence: up to kMaxParameters numbers, each possibly omitted.
struct Csi {
  std::array<std::optional<std::uint32_t>, kMaxParameters> params{};
  int count = 0;           // parameters present, counting empty ones ("ESC[;5H" has 2)
  bool has_bytes = false;  // any parameter byte at all ("ESC[m" has none)
  std::uint8_t final = 0;
  std::string text;  // for messages, e.g. "ESC[12;5H"
};

class Interpreter {
 public:
  Interpreter(std::span<const std::uint8_t> art, bool ice, int max_rows)
      : art_(art), ice_(ice), max_rows_(max_rows) {}

  void run() {
    while (pos_ < art_.size()) {
      // After the 80th column the cursor stands past the row's end; the next byte, whatever it
      // is, first moves it to the start of the next row.
      if (col_ == kColumns) move_to_row(row_ + 1, 0);
      const std::uint8_t b = art_[pos_];
      if (b == kLf) {
        move_to_row(row_ + 1, 0);
        ++pos_;
        ++line_;
      } else if (b == kCr) {
        // CR before LF is the usual line end. Alone, some renderers return to column 0 and
        // others ignore it, so only a CR that changes nothing is accepted.
        if (col_ != 0 && !(pos_ + 1 < art_.size() && art_[pos_ + 1] == kLf)) {
          fail(
              "carriage return without line feed in the middle of a row (renderers disagree "
              "on it)");
        }
        ++pos_;
      } else if (b == kTab) {
        fail("tab character (renderers disagree on it: write blanks or ESC[nC)");
      } else if (b == kEsc) {
        escape();
      } else {
        put(b);
        ++pos_;
      }
    }
  }

  Image& image() { return image_; }
  int written_rows() const { return written_rows_; }
  int reached_rows() const { return reached_rows_; }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw FormatError(line_, what); }

  void move_to_row(long long row, int col) {
    if (row > max_rows_) {
      fail("the cursor moves to row " + std::to_string(row + 1) + ", beyond the " +
           std::to_string(max_rows_) + " rows an image may have");
    }
    row_ = static_cast<int>(row);
    col_ = col;
    reached_rows_ = std::max(reached_rows_, row_ + 1);
  }

  std::uint8_t attribute() const {
    int fg = fg_ + (bold_ ? 8 : 0);
    int bg = bg_ + (blink_ && ice_ ? 8 : 0);
    if (inverse_) {
      // Reverse video swaps the colours; bold stays a property of the foreground.
      const int swapped_fg = bg + (fg & 8);
      if (swapped_fg > 15) fail("reverse video of a bold cell on a bright background");
      bg = fg & 7;
      fg = swapped_fg;
    }
    const int blink_bit = blink_ && !ice_ ? 0x80 : 0;
    return static_cast<std::uint8_t>(blink_bit | bg << 4 | fg);
  }

  void put(std::uint8_t ch) {
    if (row_ >= max_rows_) {
      fail("the art reaches row " + std::to_string(row_ + 1) + ", beyond the " +
           std::to_string(max_rows_) + " rows an image may have");
    }
    if (row_ >= image_.rows()) image_.resize(row_ + 1);
    Cell cell{ch, attribute()};
    // Character 0 draws as a blank; black on black draws as nothing at all.
    if (cell.attr == 0)
      cell = Cell{};
    else if (cell.ch == 0)
      cell.ch = 0x20;
    image_.set(row_, col_, cell, line_);
    written_rows_ = std::max(written_rows_, row_ + 1);
    reached_rows_ = std::max(reached_rows_, row_ + 1);
    ++col_;
  }

  Csi read_csi() {
    Csi csi;
    const std::size_t start = pos_;
    std::size_t p = pos_ + 2;  // past "ESC["
    int bytes = 0;
    std::uint64_t value = 0;
    bool digits = false;
    auto end_parameter = [&] {
      if (csi.count == kMaxParameters) fail("escape sequence with too many parameters");
      if (digits) csi.params[csi.count] = static_cast<std::uint32_t>(value);
      ++csi.count;
      value = 0;
      digits = false;
    };
    while (true) {
      if (p >= art_.size()) fail("escape sequence cut off by the end of the art");
      const std::uint8_t b = art_[p];
      if (b >= '0' && b <= '9') {
        value = value * 10 + (b - '0');
        if (value > 0xFFFFFFFFu) fail("number too large in escape sequence");
        digits = true;
      } else if (b == ';') {
        end_parameter();
      } else if (b >= 0x40 && b <= 0x7E) {
        csi.final = b;
        break;
      } else if (b == '?' || b == '<' || b == '=' || b == '>') {
        fail("private escape sequence (ESC[" + std::string(1, static_cast<char>(b)) +
             "...) is not supported");
      } else {
        fail("malformed escape sequence: unexpected byte " + hex(b));
      }
      ++p;
      if (++bytes > kMaxParameterBytes) {
        fail("escape sequence longer than " + std::to_string(kMaxParameterBytes) +
             " parameter bytes (renderers do not recognise it)");
      }
    }
    csi.has_bytes = bytes > 0;
    if (csi.has_bytes) end_parameter();
    csi.text = "ESC" + std::string(art_.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                                   art_.begin() + static_cast<std::ptrdiff_t>(p) + 1);
    pos_ = p + 1;
    return csi;
  }

  void escape() {
    if (pos_ + 1 >= art_.size() || art_[pos_ + 1] != '[') {
      std::string what = "ESC";
      if (pos_ + 1 < art_.size()) what.append(" ").append(hex(art_[pos_ + 1]));
      fail(what + " is not a CSI sequence (only ESC[ sequences are understood)");
    }
    const Csi csi = read_csi();
    switch (csi.final) {
      case 'm':
        sgr(csi);
        break;
      case 'A':
        move_to_row(std::max(0LL, static_cast<long long>(row_) - count(csi)), col_);
        break;
      case 'B':
        move_to_row(std::min<long long>(row_ + count(csi), max_rows_ + 1LL), col_);
        break;
      case 'C':
        col_ = static_cast<int>(std::min<long long>(col_ + count(csi), kColumns));
        break;
      case 'D':
        col_ = static_cast<int>(std::max<long long>(col_ - count(csi), 0));
        break;
      case 'H':
      case 'f':
        position(csi);
        break;
      case 's':
        no_parameters(csi);
        saved_row_ = row_;
        saved_col_ = col_;
        break;
      case 'u':
        no_parameters(csi);
        row_ = saved_row_;
        col_ = saved_col_;
        break;
      case 'J':
        if (csi.count != 1 || csi.params[0] != 2u) {
          fail(csi.text + ": only ESC[2J (clear the screen) is supported");
        }
        // Clearing the screen starts the picture afresh at the top left.
        image_.clear();
        row_ = col_ = 0;
        written_rows_ = 0;
        reached_rows_ = 1;
        break;
      default:
        fail("unsupported escape sequence " + csi.text);
    }
  }

  void no_parameters(const Csi& csi) const {
    if (csi.has_bytes) fail(csi.text + " takes no parameters");
  }

  // Cursor moves: one count, absent or 0 meaning 1.
  long long count(const Csi& csi) const {
    if (csi.count > 1) fail(csi.text + " takes one parameter");
    const std::uint32_t n = csi.params[0].value_or(1);
    return n == 0 ? 1 : n;
  }

  void position(const Csi& csi) {
    if (csi.count > 2) fail(csi.text + " takes at most two parameters");
    const std::uint32_t row = csi.params[0].value_or(1);
    const std::uint32_t col = csi.params[1].value_or(1);
    // Positions count from 1; renderers disagree on what 0 means.
    if (row == 0 || col == 0) fail(csi.text + ": cursor positions count from 1");
    if (col > kColumns) fail(csi.text + ": column beyond 80");
    move_to_row(std::min<long long>(row - 1LL, max_rows_ + 1LL), static_cast<int>(col - 1));
  }

  void sgr(const Csi& csi) {
    // A bare ESC[m resets in some renderers and does nothing in others.
    if (!csi.has_bytes) fail("ESC[m without a parameter (renderers disagree: write ESC[0m)");
    for (int i = 0; i < csi.count; ++i) {
      if (!csi.params[i]) fail(csi.text + ": empty SGR parameter (renderers disagree on it)");
      const std::uint32_t p = *csi.params[i];
      if (p == 0) {
        fg_ = 7;
        bg_ = 0;
        bold_ = blink_ = inverse_ = false;
      } else if (p == 1) {
        bold_ = true;
      } else if (p == 5) {
        blink_ = true;
      } else if (p == 7) {
        inverse_ = true;
      } else if (p == 22) {
        bold_ = false;
      } else if (p == 25) {
        blink_ = false;
      } else if (p == 27) {
        inverse_ = false;
      } else if (p >= 30 && p <= 37) {
        fg_ = kAnsiToVga[p - 30];
      } else if (p == 39) {
        fg_ = 7;
      } else if (p >= 40 && p <= 47) {
        bg_ = kAnsiToVga[p - 40];
      } else if (p == 49) {
        bg_ = 0;
      } else {
        fail(csi.text + ": unsupported SGR parameter " + std::to_string(p));
      }
    }
  }

  std::span<const std::uint8_t> art_;
  bool ice_;
  int max_rows_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int row_ = 0;
  int col_ = 0;
  int saved_row_ = 0;
  int saved_col_ = 0;
  int fg_ = 7;
  int bg_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool inverse_ = false;
  int written_rows_ = 0;
  int reached_rows_ = 1;
  Image image_;
};

}  // namespace

Conversion convert(std::span<const std::uint8_t> file, const Options& options) {
  SplitFile split = split_sauce(file);
  Conversion out;
  out.sauce_line = split.sauce_line;
  bool ice = false;
  int lines = 0;
  if (split.sauce) {
    const Sauce& s = *split.sauce;
    const int line = split.sauce_line;
    if (s.data_type > 1 || (s.data_type == 1 && s.file_type > 1)) {
      throw FormatError(line, "SAUCE data type " + std::to_string(s.data_type) + " file type " +
                                  std::to_string(s.file_type) + " is not ASCII or ANSi text");
    }
    if (s.width != 0 && s.width != kColumns) {
      throw FormatError(line, "SAUCE width " + std::to_string(s.width) +
                                  " disagrees with the 80 columns of the image");
    }
    if (s.lines > options.max_rows) {
      throw FormatError(line, "SAUCE lines " + std::to_string(s.lines) + " is more than the " +
                                  std::to_string(options.max_rows) + " rows an image may have");
    }
    ice = s.ice_colours();
    lines = s.lines;
  }

  Interpreter interpreter(split.art, ice, options.max_rows);
  interpreter.run();
  out.image = std::move(interpreter.image());

  if (lines != 0) {
    const int line = split.sauce_line;
    if (interpreter.written_rows() > lines) {
      throw FormatError(line, "SAUCE lines " + std::to_string(lines) + " but the art fills " +
                                  std::to_string(interpreter.written_rows()) + " rows");
    }
    if (lines > interpreter.reached_rows()) {
      throw FormatError(line, "SAUCE lines " + std::to_string(lines) + " but the art ends on row " +
                                  std::to_string(interpreter.reached_rows()));
    }
    out.image.resize(lines);
  } else {
    out.image.resize(interpreter.written_rows());
  }
  // An empty file, or one that is only a SAUCE record, would make an image of no rows: that is no
  // picture at all. (A SAUCE record giving the rows of an empty art is a blank picture.)
  if (out.image.rows() == 0) {
    throw FormatError(split.sauce ? split.sauce_line : 1, "the art draws nothing (no rows)");
  }
  out.sauce = std::move(split.sauce);
  return out;
}

}  // namespace art

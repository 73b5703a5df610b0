#include "art/ansi.h"

#include <algorithm>
#include <array>
#include <string>

#include "art/pcboard.h"
#include "art/utf8.h"

namespace art {
namespace {

constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t TAB = 0x09;
constexpr std::uint8_t ESC = 0x1B;

// Renderers read at most 13 parameter bytes between "ESC[" and the final byte; a longer
// sequence is not recognised by them at all.
constexpr int MAX_PARAMETER_BYTES = 13;
// Enough for the longest colour sequence of real files, ESC[38;2;255;255;255m, several times.
constexpr int MAX_LENIENT_PARAMETER_BYTES = 64;
constexpr int MAX_PARAMETERS = 16;

// ANSI colour digit (SGR 30 + n) -> text-mode colour number.
constexpr std::array<std::uint8_t, 8> ANSI_TO_VGA = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int TAB_WIDTH = 8;
// Far beyond any width: a line's reach is counted up to here.
constexpr int MAX_REACH = 1 << 20;

struct Rgb {
  int r, g, b;
};

// The sixteen colours of the text mode as a VGA shows them, 8 bits a component.
constexpr std::array<Rgb, 16> VGA_RGB = {{{0, 0, 0},
                                          {0, 0, 170},
                                          {0, 170, 0},
                                          {0, 170, 170},
                                          {170, 0, 0},
                                          {170, 0, 170},
                                          {170, 85, 0},
                                          {170, 170, 170},
                                          {85, 85, 85},
                                          {85, 85, 255},
                                          {85, 255, 85},
                                          {85, 255, 255},
                                          {255, 85, 85},
                                          {255, 85, 255},
                                          {255, 255, 85},
                                          {255, 255, 255}}};

// The nearest of the first `count` text-mode colours, by squared distance.
int nearest_colour(Rgb c, int count) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < count; ++i) {
    const Rgb& v = VGA_RGB[static_cast<std::size_t>(i)];
    const long d = long(c.r - v.r) * (c.r - v.r) + long(c.g - v.g) * (c.g - v.g) +
                   long(c.b - v.b) * (c.b - v.b);
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

// An entry of the 256-colour palette of xterm: the 16 ANSI colours, a 6x6x6 cube, 24 greys.
Rgb xterm_colour(std::uint32_t n) {
  if (n < 16) {
    return VGA_RGB[std::size_t(ANSI_TO_VGA[n & 7] + (n & 8))];
  }
  if (n < 232) {
    constexpr int level[6] = {0, 95, 135, 175, 215, 255};
    const std::uint32_t i = n - 16;
    return {level[i / 36], level[i / 6 % 6], level[i % 6]};
  }
  const int grey = 8 + 10 * int(n - 232);
  return {grey, grey, grey};
}

std::string hex(std::uint8_t b) {
  constexpr char digits[] = "0123456789abcdef";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// A parsed CSI sequence: up to MAX_PARAMETERS numbers, each possibly omitted.
struct Csi {
  // Filled as the parameters are read, and only so far: `given` says which hold a number. (Left
  // uninitialised: clearing them for every sequence was a third of the parsing time.)
  std::array<std::uint32_t, MAX_PARAMETERS> values;
  std::uint32_t given = 0;
  int count = 0;                // parameters present, counting empty ones ("ESC[;5H" has 2)
  bool has_bytes = false;       // any parameter byte at all ("ESC[m" has none)
  bool private_marker = false;  // "ESC[?7h": a terminal mode, nothing that draws
  std::uint8_t final = 0;
  std::span<const std::uint8_t> bytes;  // from the "[" to the final byte

  // Parameter i, if it was given a number.
  std::optional<std::uint32_t> param(int i) const {
    if (i < 0 || i >= MAX_PARAMETERS || !(given & (1u << i))) return std::nullopt;
    return values[static_cast<std::size_t>(i)];
  }

  // For messages, e.g. "ESC[12;5H".
  std::string text() const { return "ESC" + std::string(bytes.begin(), bytes.end()); }
};

class Interpreter {
 public:
  Interpreter(std::span<const std::uint8_t> art, bool ice, int columns, const Options& options)
      : art_(art),
        ice_(ice),
        max_rows_(options.max_rows),
        columns_(columns),
        lenient_(options.lenient || options.text),
        escapes_(!options.text),
        utf8_(options.utf8 && lenient_),
        pcboard_(options.pcboard && lenient_),
        image_(columns) {}

  void run() {
    while (pos_ < art_.size()) {
      // After the last column the cursor stands past the row's end; the next byte, whatever it
      // is, first moves it to the start of the next row.
      if (col_ == columns_) move_to_row(row_ + 1, 0);
      const std::uint8_t b = art_[pos_];
      if (b == LF) {
        end_line();
        move_to_row(row_ + 1, 0);
        ++pos_;
        ++line_;
      } else if (b >= 0x80 && utf8_) {
        utf8_character();
      } else if (b == '@' && pcboard_ && pcboard_code()) {
        // done with
      } else if (b == CR && lenient_) {
        // ansilove ignores every CR; a CR LF pair ends the row through its LF.
        ++pos_;
      } else if (b == CR) {
        // CR before LF is the usual line end. Alone, some renderers return to column 0 and
        // others ignore it, so only a CR that changes nothing is accepted.
        if (col_ != 0 && !(pos_ + 1 < art_.size() && art_[pos_ + 1] == LF)) {
          fail(
              "carriage return without line feed in the middle of a row (renderers disagree "
              "on it)");
        }
        ++pos_;
      } else if (b == TAB && lenient_) {
        col_ = std::min(col_ + TAB_WIDTH, columns_);
        reach_ = std::min(reach_ + TAB_WIDTH, MAX_REACH);
        ++pos_;
      } else if (b == TAB) {
        fail("tab character (renderers disagree on it: write blanks or ESC[nC)");
      } else if (b == ESC && escapes_) {
        escape();
      } else {
        put(b);
        ++pos_;
      }
    }
    end_line();
  }

  Image& image() { return image_; }
  int written_rows() const { return written_rows_; }
  int reached_rows() const { return reached_rows_; }
  int placeholders() const { return placeholders_; }
  int lines() const { return lines_; }
  int long_lines() const { return long_lines_; }
  int widest_line() const { return widest_line_; }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw FormatError(line_, what); }

  // `row` as the art asks for it, however far: the message names that row.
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
    if (!escapes_) return 0x07;
    int fg = fg_rgb_ >= 0 ? fg_rgb_ : fg_ + (bold_ ? 8 : 0);
    int bg = bg_rgb_ >= 0 ? bg_rgb_ : bg_ + (blink_ && ice_ ? 8 : 0);
    if (inverse_) {
      // Reverse video swaps the colours; bold stays a property of the foreground.
      int swapped_fg = bg + (fg & 8);
      if (swapped_fg > 15 && lenient_) swapped_fg = 15;
      if (swapped_fg > 15) fail("reverse video of a bold cell on a bright background");
      bg = fg & 7;
      fg = swapped_fg;
    }
    const int blink_bit = blink_ && !ice_ ? 0x80 : 0;
    return static_cast<std::uint8_t>(blink_bit | bg << 4 | fg);
  }

  // A line of the file ends (a line end, a cursor position, the end of the art): how far it
  // reached, had the row not wrapped at the width.
  void end_line() {
    if (line_drew_) {
      ++lines_;
      if (reach_ > columns_) ++long_lines_;
      widest_line_ = std::max(widest_line_, reach_);
    }
    reach_ = 0;
    line_drew_ = false;
  }

  // A character of UTF-8 art beyond ASCII, drawn with its code page 437 code.
  void utf8_character() {
    const std::optional<Utf8Char> c = utf8_at(art_, pos_);
    if (!c) fail("malformed UTF-8");  // never: the art was checked whole before
    pos_ += static_cast<std::size_t>(c->length);
    if (takes_no_cell(c->code_point)) return;
    std::optional<std::uint8_t> code;
    if (c->code_point >= 0xA0) code = cp437_code(c->code_point);
    if (!code) ++placeholders_;
    put(code.value_or(UTF8_PLACEHOLDER));
  }

  // A PCBoard code at the '@' under the cursor; false if the '@' is text.
  bool pcboard_code() {
    const std::optional<PcbCode> code = pcboard_code_at(art_, pos_);
    if (!code) return false;
    pos_ += code->length;
    switch (code->kind) {
      case PcbCode::Kind::colour:
        fg_ = code->value & 7;
        bold_ = (code->value & 0x08) != 0;
        bg_ = code->value >> 4 & 7;
        blink_ = (code->value & 0x80) != 0;
        inverse_ = false;
        fg_rgb_ = bg_rgb_ = -1;
        break;
      case PcbCode::Kind::clear_screen:
        clear_screen();
        break;
      case PcbCode::Kind::position:
        // PCBoard sends blanks in the current colour up to the column; never backwards.
        while (col_ < std::min(code->value - 1, columns_)) put(' ');
        break;
      case PcbCode::Kind::silent:
        break;
    }
    return true;
  }

  void clear_screen() {
    image_.clear();
    row_ = col_ = 0;
    written_rows_ = 0;
    reached_rows_ = 1;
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
    ++reach_;
    line_drew_ = true;
  }

  Csi read_csi() {
    Csi csi;
    const std::size_t start = pos_;
    std::size_t p = pos_ + 2;  // past "ESC["
    int bytes = 0;
    std::uint64_t value = 0;
    bool digits = false;
    auto end_parameter = [&] {
      if (csi.count == MAX_PARAMETERS) fail("escape sequence with too many parameters");
      if (digits) {
        csi.values[static_cast<std::size_t>(csi.count)] = static_cast<std::uint32_t>(value);
        csi.given |= 1u << csi.count;
      }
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
      } else if ((b == '?' || b == '<' || b == '=' || b == '>') && lenient_ && bytes == 0) {
        csi.private_marker = true;
      } else if (b == '?' || b == '<' || b == '=' || b == '>') {
        fail("private escape sequence (ESC[" + std::string(1, static_cast<char>(b)) +
             "...) is not supported");
      } else {
        fail("malformed escape sequence: unexpected byte " + hex(b));
      }
      ++p;
      const int max_bytes = lenient_ ? MAX_LENIENT_PARAMETER_BYTES : MAX_PARAMETER_BYTES;
      if (++bytes > max_bytes) {
        fail("escape sequence longer than " + std::to_string(max_bytes) +
             " parameter bytes (renderers do not recognise it)");
      }
    }
    csi.has_bytes = bytes > 0;
    if (csi.has_bytes) end_parameter();
    csi.bytes = art_.subspan(start + 1, p - start);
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
    if (lenient_ && lenient_escape(csi)) return;
    switch (csi.final) {
      case 'm':
        sgr(csi);
        break;
      case 'A':
        move_to_row(std::max(0LL, static_cast<long long>(row_) - count(csi)), col_);
        break;
      case 'B':
        move_to_row(row_ + count(csi), col_);
        break;
      case 'C': {
        const long long n = count(csi);
        col_ = static_cast<int>(std::min<long long>(col_ + n, columns_));
        reach_ = static_cast<int>(std::min<long long>(reach_ + n, MAX_REACH));
        break;
      }
      case 'D': {
        const long long n = count(csi);
        col_ = static_cast<int>(std::max<long long>(col_ - n, 0));
        reach_ = static_cast<int>(std::max<long long>(reach_ - n, 0));
        break;
      }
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
        if (csi.count != 1 || csi.param(0) != 2u) {
          fail(csi.text() + ": only ESC[2J (clear the screen) is supported");
        }
        // Clearing the screen starts the picture afresh at the top left.
        clear_screen();
        break;
      default:
        fail("unsupported escape sequence " + csi.text());
    }
  }

  // The lenient reading of what renderers skip or read their own way; true if done with.
  bool lenient_escape(const Csi& csi) {
    if (csi.private_marker) return true;
    switch (csi.final) {
      case 'm':
        lenient_sgr(csi);
        return true;
      case 't':
        pablodraw_colour(csi);
        return true;
      case 'H':
      case 'f': {
        const std::uint32_t row = std::max<std::uint32_t>(csi.param(0).value_or(1), 1);
        const std::uint32_t asked = std::max<std::uint32_t>(csi.param(1).value_or(1), 1);
        const std::uint32_t col = std::min<std::uint32_t>(asked, std::uint32_t(columns_));
        end_line();
        move_to_row(row - 1LL, static_cast<int>(col - 1));
        reach_ = static_cast<int>(std::min<std::uint32_t>(asked - 1, MAX_REACH));
        return true;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 's':
      case 'u':
        return false;
      case 'J':
        return !(csi.count == 1 && csi.param(0) == 2u);
      default:
        return true;  // ESC[K and whatever else draws nothing in ansilove
    }
  }

  // SGR as ansilove reads it: empty parameters and a bare ESC[m are skipped, codes without a
  // meaning here ignored, and colours beyond the 16 taken as the nearest of them.
  void lenient_sgr(const Csi& csi) {
    for (int i = 0; i < csi.count; ++i) {
      if (!csi.param(i)) continue;
      const std::uint32_t p = *csi.param(i);
      if ((p == 38 || p == 48) && i + 2 < csi.count && csi.param(i + 1) == 5u) {
        set_rgb(p == 38, xterm_colour(csi.param(i + 2).value_or(0) & 0xFF));
        i += 2;
      } else if ((p == 38 || p == 48) && i + 4 < csi.count && csi.param(i + 1) == 2u) {
        set_rgb(p == 38,
                {int(csi.param(i + 2).value_or(0) & 0xFF), int(csi.param(i + 3).value_or(0) & 0xFF),
                 int(csi.param(i + 4).value_or(0) & 0xFF)});
        i += 4;
      } else if (p >= 90 && p <= 97) {
        fg_rgb_ = ANSI_TO_VGA[p - 90] + 8;
      } else if (p >= 100 && p <= 107) {
        bg_rgb_ = ANSI_TO_VGA[p - 100] + (ice_ ? 8 : 0);
      } else if (p <= 1 || p == 5 || p == 7 || p == 22 || p == 25 || p == 27 ||
                 (p >= 30 && p <= 37) || p == 39 || (p >= 40 && p <= 47) || p == 49) {
        apply_sgr(p);
      }
    }
  }

  // PabloDraw's 24-bit colours: ESC[0;r;g;bt sets the background, ESC[1;r;g;bt the foreground.
  void pablodraw_colour(const Csi& csi) {
    if (csi.count != 4 || !csi.param(0) || *csi.param(0) > 1) return;
    set_rgb(*csi.param(0) == 1,
            {int(csi.param(1).value_or(0) & 0xFF), int(csi.param(2).value_or(0) & 0xFF),
             int(csi.param(3).value_or(0) & 0xFF)});
  }

  // Without iCE colours the background has the eight colours only.
  void set_rgb(bool foreground, Rgb c) {
    if (foreground) {
      fg_rgb_ = nearest_colour(c, 16);
    } else {
      bg_rgb_ = nearest_colour(c, ice_ ? 16 : 8);
    }
  }

  void no_parameters(const Csi& csi) const {
    if (csi.has_bytes) fail(csi.text() + " takes no parameters");
  }

  // Cursor moves: one count, absent or 0 meaning 1.
  long long count(const Csi& csi) const {
    if (csi.count > 1) fail(csi.text() + " takes one parameter");
    const std::uint32_t n = csi.param(0).value_or(1);
    return n == 0 ? 1 : n;
  }

  void position(const Csi& csi) {
    if (csi.count > 2) fail(csi.text() + " takes at most two parameters");
    const std::uint32_t row = csi.param(0).value_or(1);
    const std::uint32_t col = csi.param(1).value_or(1);
    // Positions count from 1; renderers disagree on what 0 means.
    if (row == 0 || col == 0) fail(csi.text() + ": cursor positions count from 1");
    if (col > std::uint32_t(columns_)) {
      fail(csi.text() + ": column beyond " + std::to_string(columns_));
    }
    end_line();
    reach_ = static_cast<int>(col - 1);
    move_to_row(row - 1LL, static_cast<int>(col - 1));
  }

  void sgr(const Csi& csi) {
    // A bare ESC[m resets in some renderers and does nothing in others.
    if (!csi.has_bytes) fail("ESC[m without a parameter (renderers disagree: write ESC[0m)");
    for (int i = 0; i < csi.count; ++i) {
      if (!csi.param(i)) fail(csi.text() + ": empty SGR parameter (renderers disagree on it)");
      const std::uint32_t p = *csi.param(i);
      if (!apply_sgr(p)) fail(csi.text() + ": unsupported SGR parameter " + std::to_string(p));
    }
  }

  // One SGR code of the standard set; false if it is not one.
  bool apply_sgr(std::uint32_t p) {
    {
      if (p == 0) {
        fg_ = 7;
        bg_ = 0;
        bold_ = blink_ = inverse_ = false;
        fg_rgb_ = bg_rgb_ = -1;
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
        fg_ = ANSI_TO_VGA[p - 30];
        fg_rgb_ = -1;
      } else if (p == 39) {
        fg_ = 7;
        fg_rgb_ = -1;
      } else if (p >= 40 && p <= 47) {
        bg_ = ANSI_TO_VGA[p - 40];
        bg_rgb_ = -1;
      } else if (p == 49) {
        bg_ = 0;
        bg_rgb_ = -1;
      } else {
        return false;
      }
    }
    return true;
  }

  std::span<const std::uint8_t> art_;
  bool ice_;
  int max_rows_;
  int columns_;
  bool lenient_;
  bool escapes_;
  bool utf8_;
  bool pcboard_;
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
  int fg_rgb_ = -1;  // a colour given beyond the 16, as the nearest of them; -1 for none
  int bg_rgb_ = -1;
  int written_rows_ = 0;
  int reached_rows_ = 1;
  int placeholders_ = 0;
  // The column the current line of the file has reached, as if rows never wrapped.
  int reach_ = 0;
  bool line_drew_ = false;
  int lines_ = 0;
  int long_lines_ = 0;
  int widest_line_ = 0;
  Image image_;
};

}  // namespace

namespace {

[[noreturn]] void refuse_wide(const std::string& what, int width, int max_columns, int line) {
  throw FormatError(line, what + " " + std::to_string(width) + ": wider than the " +
                              std::to_string(max_columns) + " columns " +
                              (max_columns == COLUMNS ? "of the screen" : "a picture may have"));
}

// A reading for the 80-column screen lays every picture out in 80 columns.
void fit_screen(Image& image, const Options& options) {
  if (options.max_columns <= COLUMNS && image.columns() < COLUMNS) {
    image = image.widened(COLUMNS);
  }
}

}  // namespace

int stream_columns(const std::optional<Sauce>& sauce, int line, const Options& options) {
  const int max = std::min(options.max_columns, MAX_COLUMNS);
  const int given = sauce ? sauce->width : 0;
  if (given > max) refuse_wide("SAUCE width", given, max, line);
  if (given > COLUMNS) return given;
  if (given == 0 && options.columns > 0) {
    if (options.columns > max) refuse_wide("width", options.columns, max, 1);
    return options.columns;
  }
  return COLUMNS;
}

Conversion convert(std::span<const std::uint8_t> file, const Options& options) {
  const bool lenient = options.lenient || options.text;
  SplitFile split = lenient ? split_sauce_lenient(file) : split_sauce(file);
  Conversion out;
  out.sauce_line = split.sauce_line;
  bool ice = false;
  int lines = 0;
  if (split.sauce) {
    const Sauce& s = *split.sauce;
    const int line = split.sauce_line;
    // The lenient reading takes every character type (what the file is was told from it
    // before) and refuses the types that are no text.
    const bool text_type = lenient ? s.data_type < 2 || s.data_type > 8
                                   : s.data_type == 0 || (s.data_type == 1 && s.file_type <= 1);
    if (!text_type) {
      throw FormatError(line, "SAUCE data type " + std::to_string(s.data_type) + " file type " +
                                  std::to_string(s.file_type) + " is not ASCII or ANSi text");
    }
    if (!lenient && s.width != 0 && s.width != COLUMNS) {
      throw FormatError(line, "SAUCE width " + std::to_string(s.width) +
                                  " disagrees with the 80 columns of the image");
    }
    if (!lenient && s.lines > options.max_rows) {
      throw FormatError(line, "SAUCE lines " + std::to_string(s.lines) + " is more than the " +
                                  std::to_string(options.max_rows) + " rows an image may have");
    }
    ice = s.ice_colours();
    lines = s.lines;
  }

  const int columns = lenient ? stream_columns(split.sauce, split.sauce_line, options) : COLUMNS;
  Interpreter interpreter(split.art, ice, columns, options);
  interpreter.run();
  out.image = std::move(interpreter.image());
  out.placeholders = interpreter.placeholders();
  out.lines = interpreter.lines();
  out.long_lines = interpreter.long_lines();
  out.widest_line = interpreter.widest_line();

  // Real files often carry a lines field that no longer fits the art; the lenient reading
  // keeps it only where it does.
  if (lenient && (interpreter.written_rows() > lines || lines > interpreter.reached_rows())) {
    lines = 0;
  }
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
  fit_screen(out.image, options);
  out.sauce = std::move(split.sauce);
  return out;
}

Conversion convert_bin(std::span<const std::uint8_t> file, const Options& options) {
  SplitFile split = split_sauce_lenient(file);
  Conversion out;
  out.sauce_line = split.sauce_line;
  const int max = std::min(options.max_columns, MAX_COLUMNS);
  int columns = 0;
  std::size_t end = file.size();
  if (split.sauce) {
    const Sauce& s = *split.sauce;
    end = split.block_start;
    // The 0x1A that editors write in front of the record is not part of the cells.
    if (end > 0 && file[end - 1] == END_OF_FILE && end % 2 == 1) --end;
    if (s.data_type == 5 && s.file_type != 0) {
      // BinaryText keeps half the width in the file type byte.
      columns = 2 * s.file_type;
    } else if (s.width > COLUMNS) {
      columns = s.width;
    }
    if (columns > max) refuse_wide("SAUCE width", columns, max, split.sauce_line);
  }
  if (columns == 0 && options.columns > 0) {
    if (options.columns > max) refuse_wide("width", options.columns, max, 1);
    columns = options.columns;
  }
  // Without a width, renderers take 160 columns; the 80-column screen takes its own.
  if (columns == 0) columns = max >= 2 * COLUMNS ? 2 * COLUMNS : COLUMNS;
  out.image = Image(columns);
  const std::size_t row_bytes = static_cast<std::size_t>(columns) * 2;
  const std::size_t rows = (end + row_bytes - 1) / row_bytes;
  if (rows > static_cast<std::size_t>(options.max_rows)) {
    throw FormatError(1, "the picture has " + std::to_string(rows) + " rows, beyond the " +
                             std::to_string(options.max_rows) + " rows an image may have");
  }
  if (rows == 0) throw FormatError(1, "the art draws nothing (no rows)");
  out.image.resize(static_cast<int>(rows));
  for (std::size_t i = 0; i + 1 < end; i += 2) {
    const int row = static_cast<int>(i / row_bytes);
    const int col = static_cast<int>(i % row_bytes / 2);
    out.image.set(row, col, Cell{file[i], file[i + 1]}, 1);
  }
  fit_screen(out.image, options);
  out.sauce = std::move(split.sauce);
  return out;
}

}  // namespace art

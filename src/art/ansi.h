// ANSI art (.ans) to text-mode cells: code page 437 bytes with CSI colour and cursor sequences,
// then the 0x1A end-of-file mark and an optional SAUCE record.
//
// The picture is the one the scene's renderers draw. Where renderers disagree on a construct
// (a lone CR, ESC[m, an empty SGR parameter, a tab, a position 0), the converter reports an
// error instead of picking one reading.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "art/error.h"
#include "art/image.h"
#include "art/sauce.h"

namespace art {

// The tallest picture a screen image can hold (its row count is one byte).
inline constexpr int DEFAULT_MAX_ROWS = 255;
// The widest picture read (from SAUCE, a header, or the columns option).
inline constexpr int MAX_COLUMNS = 255;

struct Options {
  int max_rows = DEFAULT_MAX_ROWS;
  // Reads what real files hold the way ansilove reads it, for files a user opens: empty SGR
  // parameters and a bare ESC[m are skipped, a lone CR is ignored, TAB moves 8 columns on,
  // ESC[K, ESC[J other than 2J, private sequences (ESC[?7h) and unknown ones are skipped, SGR
  // codes without a meaning here are ignored, colours beyond the 16 (ESC[38;5;n, ESC[38;2;r;g;b,
  // ESC[90-97m, PabloDraw's ESC[1;r;g;bt) become the nearest of the 16, cursor positions of 0
  // count as 1 and columns beyond 80 as 80. SAUCE lines that disagree with the art are ignored.
  bool lenient = false;
  // Plain code page 437 text (.asc, .txt): every byte but LF, CR and TAB is a character in light
  // grey on black, ESC included. Implies the lenient reading of the rest.
  bool text = false;
  // The widest picture accepted: a SAUCE width beyond it is refused. COLUMNS for the screen (a
  // narrower picture then comes out 80 columns wide too, its cells on the left), up to
  // MAX_COLUMNS for a viewer that pans.
  int max_columns = COLUMNS;
  // The width a lenient reading wraps at when the file gives none (no SAUCE width, or 0): 1 to
  // max_columns; 0 for 80 columns (for .bin: 160, or 80 when max_columns is 80). A SAUCE width
  // beyond 80 is taken as it is; one of 80 or less is read at 80, as renderers read it.
  int columns = 0;
  // The art is UTF-8 (see utf8.h): each character is drawn with its code page 437 code.
  bool utf8 = false;
  // PCBoard's @-codes are acted on (see pcboard.h), as well as the ANSI sequences.
  bool pcboard = false;
};

struct Conversion {
  Image image;
  std::optional<Sauce> sauce;
  int sauce_line = 0;
  // UTF-8 characters that code page 437 lacks, drawn as UTF8_PLACEHOLDER.
  int placeholders = 0;
  // Of the lines (line end to line end) that draw: how many, how many reach past the width, and
  // the farthest column one reaches (cursor moves counted, the wrap at the width not).
  int lines = 0;
  int long_lines = 0;
  int widest_line = 0;
};

// Converts a whole .ans file. Throws FormatError with the source line of the first problem.
//
// The image has the SAUCE "lines" rows when the record gives them (0 means not given), else as
// many rows as the art writes. Cells never written are empty (character 0, attribute 0); a
// written cell of attribute 0 is empty too, and a written character 0 becomes a blank, so a
// character is 0 exactly when its attribute is.
Conversion convert(std::span<const std::uint8_t> file, const Options& options = {});

// The width a lenient reading of a stream of characters (ANSI, text, PCBoard, TundraDraw) takes:
// a SAUCE width beyond 80 as it is, else options.columns for a file that gives none (0 or no
// SAUCE), else 80. Throws FormatError at `line` for a width beyond options.max_columns.
int stream_columns(const std::optional<Sauce>& sauce, int line, const Options& options);

// A raw .bin file: rows of character and attribute bytes, 160 bytes a row unless a SAUCE record
// gives another width (BinaryText: twice its file type; otherwise TInfo1) or options.columns
// does. Throws FormatError for a width beyond options.max_columns or more rows than
// options.max_rows.
Conversion convert_bin(std::span<const std::uint8_t> file, const Options& options = {});

}  // namespace art

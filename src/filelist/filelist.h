// The file list: pictures the user named, shown through the page viewer. The front end that
// started the program loads and converts the files and fills file_table before the program
// runs; the program reads no file. With no files the program runs its menu as always.
#pragma once

#include <cstdint>

#include "content/content.h"
#include "display/display.h"

namespace quillmoor {

inline constexpr std::uint16_t MAX_FILES = 256;
inline constexpr std::uint8_t COMMENT_LINES_SHOWN = 4;

// One opened file. Strings are code page 437, NUL-terminated, shown as they are.
struct FileEntry {
  const char* label;     // the file's name, at most LABEL_MAX characters
  const Cell* image;     // rows x columns cells, row after row
  std::uint16_t rows;    // 1 to MAX_PAGE_ROWS
  std::uint8_t columns;  // 80 to WIDE_MAX_COLUMNS
  // What the picture asks of the text mode: its colours, font, character height and width, and
  // iCE colours. The palette's and font's bytes are the front end's, kept for the whole run.
  TextLook look;
  std::uint8_t has_sauce;
  // The SAUCE record as it is to be read: empty strings where a field is blank.
  const char* title;
  const char* author;
  const char* group;
  const char* date;   // as "1997-06-21" where the record's CCYYMMDD allows
  const char* size;   // the file size the record gives, in words: "12,345 bytes"
  const char* shape;  // the picture: "80 x 236, iCE colours, 9-dot font"
  const char* const* comments;
  std::uint8_t comment_count;
  // How the file was read where it needed a guess or lost something, a line each.
  const char* const* notes;
  std::uint8_t note_count;
};

inline constexpr std::uint8_t LABEL_MAX = 60;

// Filled by the front end before the program starts; file_count 0 runs the menu.
extern FileEntry file_table[MAX_FILES];
extern std::uint16_t file_count;

// The index of the file under the bar, and the first file on the screen's label rows.
extern std::uint16_t file_selected;
extern std::uint16_t file_list_top;

// Returns once Esc has been held on the list and released.
void file_list_run();

// The list's own variables as the program image holds them when it is loaded (file_table and
// file_count are the front end's).
void file_list_load();

}  // namespace quillmoor

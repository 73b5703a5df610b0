// The file list: pictures the user named, and the folders and packs they are in, shown through
// the page viewer. The front end that started the program reads the files, folders and packs
// and fills file_table; the program reads no file. A list too long to read at once is filled as
// it comes into view: the list asks through file_list_hooks for the entries it is about to show,
// and the front end answers at once, on the program's thread. With no files the program runs its
// menu as always.
#pragma once

#include <cstdint>

#include "content/content.h"
#include "display/display.h"

namespace quillmoor {

// The most entries one list (a folder, a pack's folder, the files named) holds.
inline constexpr std::uint32_t MAX_FILES = 100000;

// What an entry is.
inline constexpr std::uint8_t ENTRY_FILE = 0;    // a picture: Enter opens it
inline constexpr std::uint8_t ENTRY_FOLDER = 1;  // a folder or a pack: Enter goes in
inline constexpr std::uint8_t ENTRY_UP = 2;      // "..": Enter (or Left) goes back up

// One entry of the list. Strings are code page 437, NUL-terminated, shown as they are.
struct FileEntry {
  const char* label;     // the file's name, at most LABEL_MAX characters
  const Cell* image;     // rows x columns cells, row after row
  std::uint16_t rows;    // 1 to MAX_PAGE_ROWS
  std::uint8_t columns;  // 80 to WIDE_MAX_COLUMNS
  // What the picture asks of the text mode: its colours, font, character height and width, and
  // iCE colours. The palette's and font's bytes are the front end's, kept while the entry holds
  // its image.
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

  // Folders, packs, and what the list learns of an entry when it comes into view.
  std::uint8_t kind;         // ENTRY_FILE, ENTRY_FOLDER or ENTRY_UP
  const char* problem;       // null, or why it cannot be shown ("not a picture (PNG image)")
  const char* name;          // null, or the whole name where the label cuts it or adds its folder
  const char* what;          // null, or what a folder entry is ("ZIP pack, 1,000 entries")
  const char* const* notes;  // how the file was read ("UTF-8, mapped to code page 437")
  std::uint8_t note_count;
  // A folder's or pack's description (its FILE_ID.DIZ or .nfo), or the description file's own.
  const char* const* about;
  std::uint8_t about_lines;
};

inline constexpr std::uint8_t LABEL_MAX = 60;

// The front end's side of a list that it fills as the list shows it. A null hook: the entries
// are filled already.
struct FileListHooks {
  // Entries [first, first + count) are about to be shown as labels: their problem, as far as a
  // look at the file's ends tells it.
  void (*labels)(std::uint32_t first, std::uint32_t count);
  // Entry `index` is under the bar: everything its panel and its page show, its image included.
  void (*entry)(std::uint32_t index);
  // Goes into the folder or pack of entry `index`, or up for ENTRY_UP: file_table, file_count
  // and file_list_place are that list's now. Returns the entry to put the bar on.
  std::uint32_t (*enter)(std::uint32_t index);
};

// Filled by the front end before the program starts; file_count 0 runs the menu.
extern FileEntry* file_table;
extern std::uint32_t file_count;
extern FileListHooks file_list_hooks;
// The folder or pack the list shows, for the heading; null for the files named.
extern const char* file_list_place;

// The index of the file under the bar, and the first file on the screen's label rows.
extern std::uint32_t file_selected;
extern std::uint32_t file_list_top;

// Returns once Esc has been held on the list and released.
void file_list_run();

// The list's own variables as the program image holds them when it is loaded (file_table,
// file_count, the hooks and the place are the front end's).
void file_list_load();

}  // namespace quillmoor

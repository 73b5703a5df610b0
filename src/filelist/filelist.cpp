#include "filelist/filelist.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "menu/bar_screen.h"
#include "menu/menu.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

// The screen: the heading on row 0, the labels on rows 1-13, a rule, then the SAUCE panel.
constexpr std::uint8_t LIST_FIRST_ROW = 1;
constexpr std::uint8_t LIST_ROWS = 13;
constexpr std::uint8_t BAR_COL = 12;  // one cell left of the labels, as on the menu
constexpr std::uint8_t RULE_ROW = 14;
constexpr std::uint8_t PANEL_FIRST_ROW = 15;
constexpr std::uint8_t PANEL_LAST_ROW = 24;
constexpr std::uint8_t FIELD_COL = 3;
constexpr std::uint8_t VALUE_COL = 13;
constexpr std::uint8_t MORE_COL = 10;  // the arrows that say the list goes on

// The pack's colours: body text light grey, headings light cyan, titles white, rules dark grey,
// accents light magenta. Colour 2 is the bar's alone.
constexpr std::uint8_t BODY = 0x07, HEAD = 0x0B, BRIGHT = 0x0F, RULE = 0x08, ACCENT = 0x0D;
constexpr std::uint8_t HORIZONTAL = 0xC4, SQUARE = 0xFE, ARROW_UP = 0x18, ARROW_DOWN = 0x19;

// The list screen as it is drawn, composed here and copied to display memory. Row 25 stays empty.
Cell list_screen[(SCREEN_ROWS + 1) * IMAGE_COLUMNS];

Cell& at(std::uint8_t col, std::uint8_t row) {
  return list_screen[row * IMAGE_COLUMNS + col];
}

std::uint8_t length(const char* s) {
  std::uint8_t n = 0;
  while (s[n] && n < LABEL_MAX) ++n;
  return n;
}

// Writes up to `room` characters of s from (col, row); returns the column after them.
std::uint8_t put_text(std::uint8_t col, std::uint8_t row, const char* s, std::uint8_t attr,
                      std::uint8_t room = IMAGE_COLUMNS) {
  for (std::uint8_t i = 0; s[i] && i < room && col < IMAGE_COLUMNS; ++i, ++col) {
    at(col, row) = {std::uint8_t(s[i]), attr};
  }
  return col;
}

void clear_rows(std::uint8_t first, std::uint8_t last) {
  for (int i = first * IMAGE_COLUMNS; i < (last + 1) * IMAGE_COLUMNS; ++i) list_screen[i] = {0, 0};
}

// Rows first to last of the list screen into display memory, without waiting.
void show_rows(std::uint8_t first, std::uint8_t last) {
  for (int i = first * IMAGE_COLUMNS; i < (last + 1) * IMAGE_COLUMNS; ++i) {
    display[i] = list_screen[i];
  }
}

void compose_frame() {
  clear_rows(0, PANEL_LAST_ROW);
  put_text(3, 0, "files::..", ATTR_NORMAL);
  for (std::uint8_t c = 0; c < IMAGE_COLUMNS; ++c) at(c, RULE_ROW) = {HORIZONTAL, RULE};
  put_text(put_text(2, RULE_ROW, " sauce", ACCENT), RULE_ROW, " ", ACCENT);
}

// The labels from file_list_top on, each with a blank on either side for the bar to cover.
void compose_labels() {
  clear_rows(LIST_FIRST_ROW, LIST_FIRST_ROW + LIST_ROWS - 1);
  for (std::uint8_t i = 0; i < LIST_ROWS && file_list_top + i < file_count; ++i) {
    const std::uint8_t row = std::uint8_t(LIST_FIRST_ROW + i);
    at(BAR_COL, row) = {' ', ATTR_NORMAL};
    const std::uint8_t end =
        put_text(BAR_COL + 1, row, file_table[file_list_top + i].label, ATTR_NORMAL, LABEL_MAX);
    at(end, row) = {' ', ATTR_NORMAL};
  }
  if (file_list_top > 0) at(MORE_COL, LIST_FIRST_ROW) = {ARROW_UP, RULE};
  if (file_list_top + LIST_ROWS < file_count) {
    at(MORE_COL, LIST_FIRST_ROW + LIST_ROWS - 1) = {ARROW_DOWN, RULE};
  }
}

void field(std::uint8_t row, const char* name, const char* value, std::uint8_t attr) {
  at(FIELD_COL - 2, row) = {SQUARE, ACCENT};
  put_text(FIELD_COL, row, name, HEAD);
  put_text(VALUE_COL, row, value, attr, IMAGE_COLUMNS - VALUE_COL);
}

void compose_panel() {
  clear_rows(PANEL_FIRST_ROW, PANEL_LAST_ROW);
  const FileEntry& f = file_table[file_selected];
  std::uint8_t row = PANEL_FIRST_ROW;
  if (f.has_sauce) {
    field(row++, "title", f.title, BRIGHT);
    field(row++, "author", f.author, BODY);
    field(row++, "group", f.group, BODY);
    field(row++, "date", f.date, BODY);
    field(row++, "size", f.size, BODY);
  } else {
    field(row++, "no SAUCE record", "", BODY);
  }
  field(row++, "picture", f.shape, BODY);
  for (std::uint8_t i = 0; i < f.note_count && row <= PANEL_LAST_ROW; ++i) {
    if (i == 0) field(row, "note", "", BODY);
    put_text(VALUE_COL, row++, f.notes[i], BRIGHT, IMAGE_COLUMNS - VALUE_COL);
  }
  for (std::uint8_t i = 0; i < f.comment_count && i < COMMENT_LINES_SHOWN && row <= PANEL_LAST_ROW;
       ++i) {
    if (i == 0) field(row, "comments", "", BODY);
    put_text(VALUE_COL, row++, f.comments[i], BODY, IMAGE_COLUMNS - VALUE_COL);
  }
}

void paint_bar(std::uint16_t file, std::uint8_t attr) {
  if (file < file_list_top || file >= file_list_top + LIST_ROWS) return;
  const std::uint8_t row = std::uint8_t(LIST_FIRST_ROW + (file - file_list_top));
  paint_attr(BAR_COL, row, std::int16_t(length(file_table[file].label) + 2), attr);
}

// The same as the menu's move: the old label repainted, the new one under the bar, a hold-off.
// A list longer than its rows scrolls so the selected label stays on the screen; the panel
// follows the selection.
void select_file(std::uint16_t n) {
  paint_bar(file_selected, ATTR_NORMAL);
  file_selected = n;
  if (file_selected < file_list_top || file_selected >= file_list_top + LIST_ROWS) {
    file_list_top = file_selected < file_list_top ? file_selected
                                                  : std::uint16_t(file_selected - LIST_ROWS + 1);
    compose_labels();
    show_rows(LIST_FIRST_ROW, LIST_FIRST_ROW + LIST_ROWS - 1);
  }
  paint_bar(file_selected, ATTR_SELECTED);
  compose_panel();
  show_rows(PANEL_FIRST_ROW, PANEL_LAST_ROW);
  hold_off = HOLD_OFF_FRAMES;
}

void paint_selected() {
  paint_bar(file_selected, ATTR_SELECTED);
}

// The neighbours in the list; at its ends a file is its own neighbour, as on the menu.
std::uint16_t previous() {
  return file_selected > 0 ? std::uint16_t(file_selected - 1) : file_selected;
}

std::uint16_t next() {
  return file_selected + 1 < file_count ? std::uint16_t(file_selected + 1) : file_selected;
}

// The menu's key tests on a list of one column: Up and Left step back, Down, Right and Tab
// forward, Home and PgUp to the first file, End and PgDn to the last.
void read_keys() {
  const std::uint16_t last = std::uint16_t(file_count - 1);
  if (key_down[KEY_UP]) select_file(previous());
  if (key_down[KEY_LEFT]) select_file(previous());
  if (key_down[KEY_DOWN]) select_file(next());
  if (key_down[KEY_RIGHT] || key_down[KEY_TAB]) select_file(next());
  if ((key_down[KEY_HOME] || key_down[KEY_PGUP]) && file_selected > 0) select_file(0);
  if ((key_down[KEY_END] || key_down[KEY_PGDN]) && file_selected < last) select_file(last);
  if (key_down[KEY_ENTER]) {
    const FileEntry& f = file_table[file_selected];
    visit_picture(f.image, f.rows, f.columns, f.look, list_screen, paint_selected);
  }
}

}  // namespace

FileEntry file_table[MAX_FILES];
std::uint16_t file_count = 0;
std::uint16_t file_selected = 0;
std::uint16_t file_list_top = 0;

void file_list_load() {
  file_selected = 0;
  file_list_top = 0;
}

// The menu's loop over the files.
void file_list_run() {
  file_selected = 0;
  file_list_top = 0;
  compose_frame();
  compose_labels();
  compose_panel();
  show_screen(list_screen);
  paint_bar(file_selected, ATTR_SELECTED);
  bar_loop(read_keys);
}

}  // namespace quillmoor

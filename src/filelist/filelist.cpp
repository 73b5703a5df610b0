#include "filelist/filelist.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "menu/bar_screen.h"
#include "menu/menu.h"
#include "pc/services.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

// The screen: the heading on row 0, the labels on rows 1-13, a rule, then the panel of the entry
// under the bar.
constexpr std::uint8_t HEADING_ROW = 0;
constexpr std::uint8_t LIST_FIRST_ROW = 1;
constexpr std::uint8_t LIST_ROWS = 13;
constexpr std::uint8_t MORE_COL = 10;  // the arrows that say the list goes on
constexpr std::uint8_t MARK_COL = 11;  // the mark of an entry that cannot be shown
constexpr std::uint8_t BAR_COL = 12;   // one cell left of the labels, as on the menu
constexpr std::uint8_t LABEL_COL = BAR_COL + 1;
constexpr std::uint8_t RULE_ROW = 14;
constexpr std::uint8_t PANEL_FIRST_ROW = 15;
constexpr std::uint8_t PANEL_LAST_ROW = 24;
constexpr std::uint8_t FIELD_COL = 3;
constexpr std::uint8_t VALUE_COL = 13;
constexpr std::uint8_t VALUE_WIDTH = IMAGE_COLUMNS - VALUE_COL;

// The pack's colours: body text light grey, headings light cyan, titles white, rules dark grey,
// accents light magenta. Colour 2 is the bar's alone.
constexpr std::uint8_t BODY = 0x07, HEAD = 0x0B, BRIGHT = 0x0F, RULE = 0x08, ACCENT = 0x0D;
constexpr std::uint8_t HORIZONTAL = 0xC4, SQUARE = 0xFE, ARROW_UP = 0x18, ARROW_DOWN = 0x19;
constexpr std::uint8_t MARK = '!';

// The list screen as it is drawn, composed here and copied to display memory. Row 25 stays empty.
Cell list_screen[(SCREEN_ROWS + 1) * IMAGE_COLUMNS];

// The page that Tab or Right shows: everything known of the entry under the bar. Room for the
// fields, 255 comment lines and a description of 255 lines, each wrapped where it must be.
constexpr std::uint16_t ABOUT_MAX_ROWS = 640;
Cell about_page[ABOUT_MAX_ROWS * IMAGE_COLUMNS];
std::uint16_t about_rows = 0;

// Where composed lines go (the panel or the about page): the next row, the row after the last
// there is room for, and how many lines found no room.
Cell* sheet = list_screen;
std::uint16_t sheet_row = 0;
std::uint16_t sheet_end = 0;
std::uint16_t sheet_lost = 0;

const char* text_of(const char* s) {
  return s ? s : "";
}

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

void clear_cells(Cell* cells, std::uint16_t first, std::uint16_t last) {
  for (int i = first * IMAGE_COLUMNS; i < (last + 1) * IMAGE_COLUMNS; ++i) cells[i] = {0, 0};
}

// Rows first to last of the list screen into display memory, without waiting.
void show_rows(std::uint8_t first, std::uint8_t last) {
  for (int i = first * IMAGE_COLUMNS; i < (last + 1) * IMAGE_COLUMNS; ++i) {
    display[i] = list_screen[i];
  }
}

// The first `n` characters of s on the sheet's next row from `col`, if there is room for it.
void sheet_line(std::uint8_t col, const char* s, std::uint16_t n, std::uint8_t attr) {
  if (sheet_row < sheet_end) {
    Cell* row = sheet + sheet_row * IMAGE_COLUMNS;
    for (std::uint16_t i = 0; i < n && col + i < IMAGE_COLUMNS; ++i) {
      row[col + i] = {std::uint8_t(s[i]), attr};
    }
  } else {
    ++sheet_lost;
  }
  ++sheet_row;
}

// Text from the value column on, over as many rows as it takes: each row ends at the last space
// that fits, and a word longer than a row is cut. Spaces a line starts with are kept.
void sheet_text(const char* s, std::uint8_t attr) {
  for (bool first = true;; first = false) {
    if (!first) {
      while (*s == ' ') ++s;
    }
    std::uint16_t n = 0;
    while (s[n] && n < VALUE_WIDTH) ++n;
    if (s[n] && s[n] != ' ') {
      std::uint16_t space = n;
      while (space > 0 && s[space - 1] != ' ') --space;
      if (space > 0) n = space;
    }
    sheet_line(VALUE_COL, s, n, attr);
    s += n;
    const char* rest = s;
    while (*rest == ' ') ++rest;
    if (!*rest) return;
  }
}

// A field: its bullet and name, then its value from the value column, wrapped.
void sheet_field(const char* name, const char* value, std::uint8_t attr) {
  if (sheet_row < sheet_end) {
    Cell* row = sheet + sheet_row * IMAGE_COLUMNS;
    row[FIELD_COL - 2] = {SQUARE, ACCENT};
    for (std::uint8_t i = 0; name[i] && FIELD_COL + i < IMAGE_COLUMNS; ++i) {
      row[FIELD_COL + i] = {std::uint8_t(name[i]), HEAD};
    }
  }
  sheet_text(value, attr);
}

// Lines under one field name: the first beside it, the rest below.
void sheet_lines(const char* name, const char* const* lines, std::uint8_t count,
                 std::uint8_t attr) {
  for (std::uint8_t i = 0; i < count; ++i) {
    if (i == 0) {
      sheet_field(name, text_of(lines[i]), attr);
    } else {
      sheet_text(text_of(lines[i]), attr);
    }
  }
}

// Everything known of an entry, as fields on the sheet.
void describe(const FileEntry& f) {
  if (f.name) sheet_field("name", f.name, BODY);
  if (f.kind == ENTRY_UP) {
    sheet_field("up", text_of(f.what), BODY);
  } else if (f.kind == ENTRY_FOLDER && f.what) {
    sheet_field("folder", f.what, BODY);
  }
  if (f.problem) sheet_field("problem", f.problem, BRIGHT);
  if (f.kind == ENTRY_FILE) {
    if (f.has_sauce) {
      sheet_field("title", text_of(f.title), BRIGHT);
      sheet_field("author", text_of(f.author), BODY);
      sheet_field("group", text_of(f.group), BODY);
      sheet_field("date", text_of(f.date), BODY);
      sheet_field("size", text_of(f.size), BODY);
    } else if (!f.problem) {
      sheet_field("no SAUCE record", "", BODY);
    }
    if (f.shape && f.shape[0]) sheet_field("picture", f.shape, BODY);
    sheet_lines("notes", f.notes, f.note_count, BODY);
    sheet_lines("comments", f.comments, f.comment_count, BODY);
  }
  sheet_lines("about", f.about, f.about_lines, BODY);
}

// The heading: where the list is. A place too long for the row keeps its end.
void compose_heading() {
  clear_cells(list_screen, HEADING_ROW, HEADING_ROW);
  put_text(3, HEADING_ROW, "files::..", ATTR_NORMAL);
  if (!file_list_place) return;
  const std::uint8_t room = IMAGE_COLUMNS - LABEL_COL;
  std::uint16_t n = 0;
  while (file_list_place[n]) ++n;
  if (n <= room) {
    put_text(LABEL_COL, HEADING_ROW, file_list_place, HEAD);
  } else {
    put_text(put_text(LABEL_COL, HEADING_ROW, "...", RULE), HEADING_ROW,
             file_list_place + (n - (room - 3)), HEAD);
  }
}

void compose_frame() {
  clear_cells(list_screen, 0, PANEL_LAST_ROW);
  compose_heading();
  for (std::uint8_t c = 0; c < IMAGE_COLUMNS; ++c) at(c, RULE_ROW) = {HORIZONTAL, RULE};
  put_text(put_text(2, RULE_ROW, " sauce", ACCENT), RULE_ROW, " ", ACCENT);
  put_text(IMAGE_COLUMNS - 19, RULE_ROW, " Tab: all of it ", RULE);
}

// How an entry's label is drawn when the bar is not on it.
std::uint8_t label_attr(const FileEntry& f) {
  if (f.problem) return RULE;
  return f.kind == ENTRY_FILE ? ATTR_NORMAL : HEAD;
}

bool on_screen(std::uint32_t file) {
  return file >= file_list_top && file < file_list_top + LIST_ROWS && file < file_count;
}

std::uint8_t row_of(std::uint32_t file) {
  return std::uint8_t(LIST_FIRST_ROW + (file - file_list_top));
}

// One label row: the mark, then the label with a blank on either side for the bar to cover.
void compose_label(std::uint32_t file) {
  if (!on_screen(file)) return;
  const std::uint8_t row = row_of(file);
  for (std::uint8_t c = MARK_COL; c < IMAGE_COLUMNS; ++c) at(c, row) = {0, 0};
  const FileEntry& f = file_table[file];
  const std::uint8_t attr = label_attr(f);
  if (f.problem) at(MARK_COL, row) = {MARK, ACCENT};
  at(BAR_COL, row) = {' ', attr};
  const std::uint8_t end = put_text(LABEL_COL, row, text_of(f.label), attr, LABEL_MAX);
  at(end, row) = {' ', attr};
}

// The labels from file_list_top on, the front end having filled what they show.
void compose_labels() {
  clear_cells(list_screen, LIST_FIRST_ROW, LIST_FIRST_ROW + LIST_ROWS - 1);
  if (file_list_hooks.labels && file_list_top < file_count) {
    const std::uint32_t left = file_count - file_list_top;
    file_list_hooks.labels(file_list_top, left < LIST_ROWS ? left : LIST_ROWS);
  }
  for (std::uint8_t i = 0; i < LIST_ROWS; ++i) compose_label(file_list_top + i);
  if (file_list_top > 0) at(MORE_COL, LIST_FIRST_ROW) = {ARROW_UP, RULE};
  if (file_list_top + LIST_ROWS < file_count) {
    at(MORE_COL, LIST_FIRST_ROW + LIST_ROWS - 1) = {ARROW_DOWN, RULE};
  }
}

// The panel shows what fits of the entry's fields; the last row says what it leaves out.
void compose_panel() {
  clear_cells(list_screen, PANEL_FIRST_ROW, PANEL_LAST_ROW);
  if (file_selected >= file_count) return;
  sheet = list_screen;
  sheet_row = PANEL_FIRST_ROW;
  sheet_end = PANEL_LAST_ROW + 1;
  sheet_lost = 0;
  describe(file_table[file_selected]);
  if (sheet_lost == 0) return;
  clear_cells(list_screen, PANEL_LAST_ROW, PANEL_LAST_ROW);
  put_text(VALUE_COL, PANEL_LAST_ROW, "... Tab shows the rest", RULE);
}

// The about page of an entry: its label as the heading, then every field and line.
void compose_about(const FileEntry& f) {
  clear_cells(about_page, 0, ABOUT_MAX_ROWS - 1);
  Cell* heading = about_page;
  const char* kind = f.kind == ENTRY_FILE ? "sauce::.." : "about::..";
  for (std::uint8_t i = 0; kind[i]; ++i) heading[3 + i] = {std::uint8_t(kind[i]), ATTR_NORMAL};
  const char* label = text_of(f.label);
  for (std::uint8_t i = 0; label[i] && LABEL_COL + i < IMAGE_COLUMNS; ++i) {
    heading[LABEL_COL + i] = {std::uint8_t(label[i]), BRIGHT};
  }
  for (std::uint8_t c = 0; c < IMAGE_COLUMNS; ++c)
    about_page[IMAGE_COLUMNS + c] = {HORIZONTAL, RULE};
  sheet = about_page;
  sheet_row = 2;
  sheet_end = ABOUT_MAX_ROWS;
  sheet_lost = 0;
  describe(f);
  about_rows = sheet_row < ABOUT_MAX_ROWS ? std::uint16_t(sheet_row + 1) : ABOUT_MAX_ROWS;
}

void paint_bar(std::uint32_t file, bool selected) {
  if (!on_screen(file)) return;
  const FileEntry& f = file_table[file];
  paint_attr(BAR_COL, row_of(file), std::int16_t(length(text_of(f.label)) + 2),
             selected ? ATTR_SELECTED : label_attr(f));
}

void paint_selected() {
  paint_bar(file_selected, true);
}

void fill_entry(std::uint32_t file) {
  if (file_list_hooks.entry && file < file_count) file_list_hooks.entry(file);
}

// The same as the menu's move: the old label repainted, the new one under the bar, a hold-off.
// A list longer than its rows scrolls so the selected label stays on the screen; the panel
// follows the selection. Opening the entry may find that it cannot be shown after all: its label
// is drawn again.
void select_file(std::uint32_t n) {
  paint_bar(file_selected, false);
  file_selected = n;
  fill_entry(n);
  if (!on_screen(n)) {
    file_list_top = n < file_list_top ? n : n - LIST_ROWS + 1;
    compose_labels();
    show_rows(LIST_FIRST_ROW, LIST_FIRST_ROW + LIST_ROWS - 1);
  } else {
    compose_label(n);
    show_rows(row_of(n), row_of(n));
  }
  paint_bar(n, true);
  compose_panel();
  show_rows(PANEL_FIRST_ROW, PANEL_LAST_ROW);
  hold_off = HOLD_OFF_FRAMES;
}

// The whole list screen drawn afresh from the front end's table, the bar on file_selected.
void show_list() {
  fill_entry(file_selected);
  compose_frame();
  compose_labels();
  compose_panel();
  show_screen(list_screen);
  paint_bar(file_selected, true);
}

// Into a folder, or up: the front end puts that list in the table and says where the bar goes,
// shown half-way down the label rows where the list allows.
void enter_folder(std::uint32_t file) {
  const std::uint32_t bar = file_list_hooks.enter ? file_list_hooks.enter(file) : 0;
  file_selected = bar < file_count ? bar : 0;
  file_list_top = file_selected > LIST_ROWS / 2 ? file_selected - LIST_ROWS / 2 : 0;
  if (file_count > LIST_ROWS && file_list_top > file_count - LIST_ROWS) {
    file_list_top = file_count - LIST_ROWS;
  }
  show_list();
  hold_off = HOLD_OFF_FRAMES;
}

// Left: up to the folder this list is in, where there is one.
void go_up() {
  if (file_table[0].kind == ENTRY_UP) enter_folder(0);
}

// Enter: a picture opens once Enter is up, a folder or pack is gone into; an entry that cannot
// be shown does nothing (its panel says why).
void open_selected() {
  const FileEntry& f = file_table[file_selected];
  if (f.kind != ENTRY_FILE) {
    while (key_down[KEY_ENTER]) pc::halt();
    enter_folder(file_selected);
    return;
  }
  fill_entry(file_selected);
  if (f.problem || !f.image) return;
  visit_picture(f.image, f.rows, f.columns, f.look, list_screen, paint_selected);
}

// Tab or Right: the about page, once the key is up, shown by the page viewer.
void show_about() {
  while (key_down[KEY_TAB] || key_down[KEY_RIGHT]) pc::halt();
  fill_entry(file_selected);
  compose_about(file_table[file_selected]);
  visit_page(about_page, about_rows, 0, list_screen, paint_selected);
}

// The neighbours in the list; at its ends a file is its own neighbour, as on the menu.
std::uint32_t previous() {
  return file_selected > 0 ? file_selected - 1 : file_selected;
}

std::uint32_t next() {
  return file_selected + 1 < file_count ? file_selected + 1 : file_selected;
}

// The menu's key tests on a list of one column: Up and Down step, PgUp and PgDn a screenful of
// labels, Home and End to the ends; Left goes up a folder, Tab and Right show the about page,
// Enter opens.
void read_keys() {
  if (file_count == 0) return;
  const std::uint32_t last = file_count - 1;
  if (key_down[KEY_UP]) select_file(previous());
  if (key_down[KEY_LEFT]) go_up();
  if (key_down[KEY_DOWN]) select_file(next());
  if (key_down[KEY_RIGHT] || key_down[KEY_TAB]) show_about();
  if (key_down[KEY_PGUP] && file_selected > 0) {
    select_file(file_selected > LIST_ROWS ? file_selected - LIST_ROWS : 0);
  }
  if (key_down[KEY_PGDN] && file_selected < last) {
    select_file(last - file_selected > LIST_ROWS ? file_selected + LIST_ROWS : last);
  }
  if (key_down[KEY_HOME] && file_selected > 0) select_file(0);
  if (key_down[KEY_END] && file_selected < last) select_file(last);
  if (key_down[KEY_ENTER]) open_selected();
}

}  // namespace

FileEntry* file_table = nullptr;
std::uint32_t file_count = 0;
FileListHooks file_list_hooks = {nullptr, nullptr, nullptr};
const char* file_list_place = nullptr;
std::uint32_t file_selected = 0;
std::uint32_t file_list_top = 0;

void file_list_load() {
  file_selected = 0;
  file_list_top = 0;
}

// The menu's loop over the files.
void file_list_run() {
  file_selected = 0;
  file_list_top = 0;
  show_list();
  bar_loop(read_keys);
}

}  // namespace quillmoor

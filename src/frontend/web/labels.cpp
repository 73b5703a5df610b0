#include "web/labels.h"

#include <array>
#include <queue>

#include "content/content.h"
#include "filelist/filelist.h"
#include "menu/menu.h"

namespace web {
namespace {

constexpr int COLUMNS = pc::TEXT_COLUMNS, ROWS = pc::TEXT_ROWS;

std::uint8_t char_at(const pc::Snapshot& s, int col, int row) {
  return pc::display_cell(s, row, col)[0];
}
std::uint8_t attr_at(const pc::Snapshot& s, int col, int row) {
  return pc::display_cell(s, row, col)[1];
}

bool under_bar(const pc::Snapshot& s, const Label& l) {
  for (int c = l.col; c < l.col + l.width; ++c) {
    if (attr_at(s, c, l.row) != quillmoor::ATTR_SELECTED) return false;
  }
  return true;
}

Label menu_label(int entry) {
  const quillmoor::PageEntry& e = quillmoor::page_table[entry];
  return {e.row, e.col, e.width};
}

// The menu is on the screen when every character of the menu's picture is.
bool shows_menu(const pc::Snapshot& s) {
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      if (char_at(s, col, row) != quillmoor::menu_image[row * COLUMNS + col].ch) return false;
    }
  }
  return true;
}

// An entry the list has not filled in yet has no label; the list draws it blank.
const char* label_of(int file) {
  const char* label = quillmoor::file_table[file].label;
  return label ? label : "";
}

int label_length(const char* label) {
  int n = 0;
  while (label[n] && n < quillmoor::LABEL_MAX) ++n;
  return n;
}

// Whether file `file`'s label, with a cell for the bar on either side, is at (col, row).
bool shows_file(const pc::Snapshot& s, int file, int col, int row) {
  if (row < 0 || row >= ROWS) return false;
  const char* label = label_of(file);
  const int n = label_length(label);
  for (int i = 0; i < n && col + 1 + i < COLUMNS; ++i) {
    if (char_at(s, col + 1 + i, row) != std::uint8_t(label[i])) return false;
  }
  return true;
}

Label file_label(int file, int col, int row) {
  return {row, col, label_length(label_of(file)) + 2};
}

// The menu's moves: each key, and the entry it leads to from an entry (-1: it does nothing there).
struct Move {
  pc::Set1Key key;
  int (*to)(int from);
};
constexpr Move MENU_MOVES[] = {
    {pc::keys::grey_up, [](int f) { return int(quillmoor::page_table[f].up); }},
    {pc::keys::grey_left, [](int f) { return int(quillmoor::page_table[f].left); }},
    {pc::keys::grey_down, [](int f) { return int(quillmoor::page_table[f].down); }},
    {pc::keys::grey_right, [](int f) { return int(quillmoor::page_table[f].right); }},
    {pc::keys::grey_home,
     [](int f) { return f > quillmoor::FIRST_ENTRY ? int(quillmoor::FIRST_ENTRY) : -1; }},
    {pc::keys::grey_end,
     [](int f) { return f < quillmoor::LAST_ENTRY ? int(quillmoor::LAST_ENTRY) : -1; }},
};

}  // namespace

ShownCells shown_cells(const pc::Snapshot& frame) {
  ShownCells cells;
  for (int row = 0; row < pc::SNAPSHOT_ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const std::uint8_t* cell = pc::display_cell(frame, row, col);
      const std::size_t at = std::size_t(row * COLUMNS + col) * 2;
      cells[at] = cell[0];
      cells[at + 1] = cell[1];
    }
  }
  return cells;
}

std::optional<BarScreen> BarScreen::of(const pc::Snapshot& frame) {
  BarScreen screen;
  if (quillmoor::file_count == 0) {
    if (!shows_menu(frame)) return std::nullopt;
    screen.items_ = quillmoor::PAGE_COUNT;
    for (int entry = 0; entry < quillmoor::PAGE_COUNT; ++entry) {
      screen.labels_.push_back(menu_label(entry));
    }
    for (int entry = 0; entry < quillmoor::PAGE_COUNT; ++entry) {
      if (under_bar(frame, screen.labels_[std::size_t(entry)])) {
        screen.selected_ = entry;
        return screen;
      }
    }
    return std::nullopt;
  }
  // The list: the bar's first cell, the selected file's label under it, the labels above and
  // below it on the rows next to it.
  const int selected = int(quillmoor::file_selected), count = int(quillmoor::file_count);
  if (selected >= count) return std::nullopt;
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      if (attr_at(frame, col, row) != quillmoor::ATTR_SELECTED) continue;
      const Label bar = file_label(selected, col, row);
      if (!under_bar(frame, bar) || !shows_file(frame, selected, col, row)) return std::nullopt;
      int first = selected, last = selected;
      while (first > int(quillmoor::file_list_top) &&
             shows_file(frame, first - 1, col, row - (selected - first + 1))) {
        --first;
      }
      while (last + 1 < count && shows_file(frame, last + 1, col, row + (last + 1 - selected))) {
        ++last;
      }
      screen.menu_ = false;
      screen.items_ = count;
      screen.first_ = first;
      screen.selected_ = selected;
      for (int file = first; file <= last; ++file) {
        screen.labels_.push_back(file_label(file, col, row + (file - selected)));
      }
      return screen;
    }
  }
  return std::nullopt;
}

std::optional<int> BarScreen::item_at(int col, int row) const {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const Label& l = labels_[i];
    if (row == l.row && col >= l.col && col < l.col + l.width) return first_ + int(i);
  }
  return std::nullopt;
}

std::optional<pc::Set1Key> BarScreen::key_towards(int item) const {
  if (item == selected_ || item < 0 || item >= items_) return std::nullopt;
  if (!menu_) {
    // One column: Up and Down step, Home and End jump to the ends.
    const int last = items_ - 1;
    if (item == 0 && selected_ > 1) return pc::keys::grey_home;
    if (item == last && selected_ < last - 1) return pc::keys::grey_end;
    return item < selected_ ? pc::keys::grey_up : pc::keys::grey_down;
  }
  // The menu: a breadth-first search from the selected entry along the moves; each entry
  // reached keeps the first key of the way to it.
  std::array<std::optional<pc::Set1Key>, quillmoor::PAGE_COUNT> first_key;
  std::array<bool, quillmoor::PAGE_COUNT> reached{};
  std::queue<int> todo;
  todo.push(selected_);
  reached[std::size_t(selected_)] = true;
  while (!todo.empty()) {
    const int at = todo.front();
    todo.pop();
    for (const Move& m : MENU_MOVES) {
      const int to = m.to(at);
      if (to < 0 || reached[std::size_t(to)]) continue;
      reached[std::size_t(to)] = true;
      first_key[std::size_t(to)] = at == selected_ ? m.key : first_key[std::size_t(at)];
      if (to == item) return first_key[std::size_t(to)];
      todo.push(to);
    }
  }
  return std::nullopt;
}

}  // namespace web

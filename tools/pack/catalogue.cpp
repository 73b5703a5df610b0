#include "pack/catalogue.h"

#include <algorithm>
#include <array>

#include "pack/pack.h"

namespace art::pack {
namespace {

constexpr int RECORDS = 13;

struct Found {
  int row = -1;
  int start = -1;
};

bool is_blank(Cell c) {
  return c.ch == 0x20 && c.attr == ATTR_NORMAL;
}

// Where the label stands in the label rows: the text in attribute 0x07 with a blank or an empty
// cell (or the edge) on either side.
Found find_label(const Image& menu, std::string_view label) {
  const int len = static_cast<int>(label.size());
  for (int row = 0; row < MENU_LABEL_ROWS && row < menu.rows(); ++row) {
    for (int start = 0; start + len <= COLUMNS; ++start) {
      bool match = true;
      for (int i = 0; i < len && match; ++i) {
        const Cell c = menu.at(row, start + i);
        match = c.ch == static_cast<std::uint8_t>(label[static_cast<std::size_t>(i)]) &&
                c.attr == ATTR_NORMAL;
      }
      if (!match) continue;
      const bool open_left =
          start == 0 || menu.at(row, start - 1).ch == 0x20 || is_empty(menu.at(row, start - 1));
      const bool open_right = start + len == COLUMNS || menu.at(row, start + len).ch == 0x20 ||
                              is_empty(menu.at(row, start + len));
      if (open_left && open_right) return {row, start};
    }
  }
  return {};
}

std::string name(int record) {
  return "record " + std::to_string(record) + " \"" + std::string(find_record(record)->label) +
         "\"";
}

}  // namespace

std::vector<std::string> check_catalogue(std::span<const CatalogueEntry> table, const Image& menu) {
  std::vector<std::string> out;
  if (table.size() != RECORDS) {
    out.push_back("the catalogue has " + std::to_string(table.size()) + " records, not 13");
    return out;
  }
  // Records of each label row, left to right, as the table places them.
  std::array<std::vector<int>, MENU_LABEL_ROWS> rows;
  for (int r = 0; r < RECORDS; ++r) {
    const CatalogueEntry& e = table[static_cast<std::size_t>(r)];
    const PackImage& image = *find_record(r);
    const std::string who = name(r);
    if (e.spare != 0) out.push_back(who + ": spare is " + std::to_string(e.spare) + ", not 0");
    if (e.rows != image.rows_shown) {
      out.push_back(who + ": rows " + std::to_string(e.rows) + ", but its image shows " +
                    std::to_string(image.rows_shown));
    }
    const Found at = find_label(menu, image.label);
    if (at.row < 0) {
      out.push_back(who + ": its label is not in the menu's label rows");
      continue;
    }
    const int col = at.start - 1;
    const int width = static_cast<int>(image.label.size()) + 2;
    if (e.row != at.row || e.col != col || e.width != width) {
      out.push_back(
          who + ": bar at row " + std::to_string(e.row) + " col " + std::to_string(e.col) +
          " width " + std::to_string(e.width) + ", but the label stands at row " +
          std::to_string(at.row) + " columns " + std::to_string(at.start) + "-" +
          std::to_string(at.start + static_cast<int>(image.label.size()) - 1) +
          ", so the bar is col " + std::to_string(col) + " width " + std::to_string(width));
      continue;
    }
    if (col < 0 || !is_blank(menu.at(at.row, col))) {
      out.push_back(who + ": the cell before its label is not a blank of attribute 0x07");
    }
    rows[static_cast<std::size_t>(at.row)].push_back(r);
  }
  if (!out.empty()) return out;

  for (int row = 0; row < MENU_LABEL_ROWS; ++row) {
    std::vector<int>& items = rows[static_cast<std::size_t>(row)];
    std::sort(items.begin(), items.end(), [&](int a, int b) {
      return table[static_cast<std::size_t>(a)].col < table[static_cast<std::size_t>(b)].col;
    });
    for (std::size_t i = 0; i < items.size(); ++i) {
      const CatalogueEntry& e = table[static_cast<std::size_t>(items[i])];
      const int end = e.col + e.width;  // first cell after the bar
      const Cell last = menu.at(row, end - 1);
      if (i + 1 < items.size()) {
        if (table[static_cast<std::size_t>(items[i + 1])].col != end) {
          out.push_back(name(items[i]) + ": its bar does not meet the next bar on row " +
                        std::to_string(row));
        }
        if (!is_blank(last)) {
          out.push_back(name(items[i]) + ": the cell after its label is not a blank");
        }
      } else if (!is_empty(last)) {
        out.push_back(name(items[i]) + ": the last bar of row " + std::to_string(row) +
                      " must end on an empty cell");
      }
    }
  }

  // The neighbours: along the row, and to the item at the same place in the row above or
  // below (the last one where that row is shorter). Edges lead back to the record itself.
  auto at_place = [&](int row, std::size_t i) {
    const std::vector<int>& items = rows[static_cast<std::size_t>(row)];
    return items[std::min(i, items.size() - 1)];
  };
  for (int row = 0; row < MENU_LABEL_ROWS; ++row) {
    const std::vector<int>& items = rows[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int r = items[i];
      const CatalogueEntry& e = table[static_cast<std::size_t>(r)];
      const int left = i > 0 ? items[i - 1] : r;
      const int right = i + 1 < items.size() ? items[i + 1] : r;
      const int up = row > 0 ? at_place(row - 1, i) : r;
      const int down = row + 1 < MENU_LABEL_ROWS ? at_place(row + 1, i) : r;
      const std::array<std::pair<const char*, std::pair<int, int>>, 4> links = {{
          {"left", {e.left, left}},
          {"right", {e.right, right}},
          {"up", {e.up, up}},
          {"down", {e.down, down}},
      }};
      for (const auto& [what, pair] : links) {
        if (pair.first != pair.second) {
          out.push_back(name(r) + ": " + what + " leads to " + std::to_string(pair.first) +
                        ", the grid of the label rows says " + std::to_string(pair.second));
        }
      }
    }
  }
  return out;
}

}  // namespace art::pack

// The labels of the screen under the selection bar, the menu's or the file list's, as a frame
// shows them: where each label is, which one the bar is on, and the key that takes the bar a step
// towards another, the one a person would press. The menu's labels come from the program's
// catalogue, the list's from the files the front end gave it; the frame's cells say whether the
// screen is there and where the bar is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/keyboard.h"
#include "pc/snapshot.h"

namespace web {

// The characters and attributes the screen shows, row by row from its top-left cell, wherever the
// CRT controller's start address and offset put them in display memory.
using ShownCells = std::array<std::uint8_t, pc::SNAPSHOT_BYTES>;
ShownCells shown_cells(const pc::Snapshot& frame);

// The cells the bar covers on a label: one row, from `col`, `width` cells.
struct Label {
  int row = 0, col = 0, width = 0;
  friend bool operator==(const Label&, const Label&) = default;
};

class BarScreen {
 public:
  // The bar screen `frame` shows, or nothing (a page, the screen after the program).
  static std::optional<BarScreen> of(const pc::Snapshot& frame);

  // The labels on the screen, in item order: labels()[i] is item first() + i.
  const std::vector<Label>& labels() const { return labels_; }
  int first() const { return first_; }
  // The item under the bar.
  int selected() const { return selected_; }
  // The item whose label covers cell (col, row), or nothing.
  std::optional<int> item_at(int col, int row) const;
  // The first key of the shortest way from the selected item to `item`; nothing once there.
  std::optional<pc::Set1Key> key_towards(int item) const;

  friend bool operator==(const BarScreen&, const BarScreen&) = default;

 private:
  bool menu_ = true;  // the menu; else the file list
  std::vector<Label> labels_;
  int first_ = 0;
  int selected_ = 0;
  int items_ = 0;
};

}  // namespace web

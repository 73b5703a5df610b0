#include "pack/pack.h"

#include <cstdio>

namespace art::pack {
namespace {

std::string cell_text(Cell c) {
  if (is_empty(c)) return "an empty cell";
  char buf[64];
  if (c.ch >= 0x20 && c.ch < 0x7F) {
    std::snprintf(buf, sizeof buf, "'%c' attribute 0x%02x", c.ch, c.attr);
  } else {
    std::snprintf(buf, sizeof buf, "character 0x%02x attribute 0x%02x", c.ch, c.attr);
  }
  return buf;
}

std::string where(int row, int col) {
  return "row " + std::to_string(row) + " column " + std::to_string(col);
}

bool uses_green(Cell c) {
  return !is_empty(c) && ((c.attr & 0x0F) == 2 || (c.attr >> 4 & 7) == 2);
}

// The first offending cell of a rule is the one worth showing; the rest are counted.
class Findings {
 public:
  explicit Findings(std::vector<Problem>& out) : out_(out) {}
  void add(int line, const std::string& message) {
    if (count_++ == 0) {
      first_ = out_.size();
      out_.push_back({line, message});
    }
  }
  void finish(const std::string& rule) {
    if (count_ > 1) {
      out_[first_].message += " (and " + std::to_string(count_ - 1) + " more: " + rule + ")";
    } else if (count_ == 1) {
      out_[first_].message += " (" + rule + ")";
    }
    count_ = 0;
  }

 private:
  std::vector<Problem>& out_;
  std::size_t first_ = 0;
  int count_ = 0;
};

void check_labels(const Image& image, std::vector<Problem>& out) {
  for (int row = 0; row < MENU_LABEL_ROWS && row < image.rows(); ++row) {
    const LabelRow& want = MENU_LABELS[static_cast<std::size_t>(row)];
    Findings findings(out);
    for (int col = 0; col < COLUMNS; ++col) {
      const int i = col - want.start;
      Cell expected;
      if (i >= 0 && i < static_cast<int>(want.text.size())) {
        expected = {static_cast<std::uint8_t>(want.text[static_cast<std::size_t>(i)]), ATTR_NORMAL};
      }
      const Cell got = image.at(row, col);
      if (got != expected) {
        findings.add(image.source_line(row, col), "menu label " + where(row, col) + ": " +
                                                      cell_text(got) + ", expected " +
                                                      cell_text(expected));
      }
    }
    findings.finish("label row " + std::to_string(row) + " must read \"" + std::string(want.text) +
                    "\" from column " + std::to_string(want.start) +
                    " in attribute 0x07, other cells empty");
  }
}

}  // namespace

const PackImage* find(std::string_view file_name) {
  const auto slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  if (file_name.ends_with(".ans")) file_name.remove_suffix(4);
  for (const PackImage& p : IMAGES) {
    if (p.stem == file_name) return &p;
  }
  return nullptr;
}

const PackImage* find_record(int record) {
  for (const PackImage& p : IMAGES) {
    if (p.record == record) return &p;
  }
  return nullptr;
}

std::vector<Problem> check_cells(const PackImage& which, const Image& image) {
  std::vector<Problem> out;
  if (image.rows() != which.rows_stored) {
    out.push_back({0, "the image has " + std::to_string(image.rows()) + " rows, the pack wants " +
                          std::to_string(which.rows_stored)});
  }

  Findings findings(out);
  for (int row = 0; row < image.rows(); ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const Cell c = image.at(row, col);
      if ((c.ch == 0) != (c.attr == 0)) {
        findings.add(image.source_line(row, col), where(row, col) + ": " + cell_text(c));
      }
    }
  }
  findings.finish("character 0 must come exactly with attribute 0");

  for (int row = 0; row < image.rows(); ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const Cell c = image.at(row, col);
      if (c.attr & 0x80)
        findings.add(image.source_line(row, col), where(row, col) + ": " + cell_text(c));
    }
  }
  findings.finish("no attribute may set bit 7 (blink)");

  if (which.rows_shown < which.rows_stored && image.rows() == which.rows_stored) {
    const int row = which.rows_stored - 1;
    for (int col = 0; col < COLUMNS; ++col) {
      const Cell c = image.at(row, col);
      if (!is_empty(c))
        findings.add(image.source_line(row, col), where(row, col) + ": " + cell_text(c));
    }
    findings.finish("the last row is never shown and must stay empty");
  }

  if (which.kind == Kind::menu) check_labels(image, out);

  if (which.kind == Kind::ascii_entry) {
    for (int row = 0; row < image.rows(); ++row) {
      for (int col = 0; col < COLUMNS; ++col) {
        const Cell c = image.at(row, col);
        if (!is_empty(c) && (c.attr != ATTR_NORMAL || c.ch < 0x20 || c.ch > 0x7E)) {
          findings.add(image.source_line(row, col), where(row, col) + ": " + cell_text(c));
        }
      }
    }
    findings.finish(
        "an ASCII entry has only empty cells and plain characters 0x20-0x7e in "
        "attribute 0x07");
  }

  int fg2 = 0, bg2 = 0, selected = 0;
  for (int row = 0; row < image.rows(); ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      const Cell c = image.at(row, col);
      if (is_empty(c)) continue;
      fg2 += (c.attr & 0x0F) == 2;
      bg2 += (c.attr >> 4 & 7) == 2;
      selected += c.attr == ATTR_SELECTED;
      if (which.green == Green::never && uses_green(c)) {
        findings.add(image.source_line(row, col), where(row, col) + ": " + cell_text(c));
      }
    }
  }
  findings.finish(which.kind == Kind::menu
                      ? "the menu never uses colour 2: it is the pulsing selection bar"
                      : "colour 2 belongs only to records 5, 6 and 8");
  const std::string counts = " (" + std::to_string(fg2) + " cells with foreground 2, " +
                             std::to_string(bg2) + " with background 2, " +
                             std::to_string(selected) + " of attribute 0x20)";
  if (which.green == Green::some && fg2 + bg2 == 0) {
    out.push_back({0, "record " + std::to_string(which.record) +
                          " should use colour 2 but has no cell in it"});
  }
  if (which.green == Green::widely && (fg2 < WIDELY_CELLS || bg2 < WIDELY_CELLS || selected == 0)) {
    out.push_back({0, "record " + std::to_string(which.record) +
                          " must use colour 2 widely: at least " + std::to_string(WIDELY_CELLS) +
                          " cells as foreground, as many as background, and cells of attribute "
                          "0x20" +
                          counts});
  }
  return out;
}

std::vector<Problem> check_sauce(const PackImage& which, const std::optional<Sauce>& sauce,
                                 int sauce_line) {
  std::vector<Problem> out;
  if (!sauce) {
    out.push_back({0, "no SAUCE record: every pack file carries one"});
    return out;
  }
  if (sauce->lines != which.rows_stored) {
    out.push_back({sauce_line, "SAUCE lines " + std::to_string(sauce->lines) +
                                   ", the pack stores " + std::to_string(which.rows_stored) +
                                   " rows of this image"});
  }
  if (sauce->width != COLUMNS) {
    out.push_back({sauce_line, "SAUCE width " + std::to_string(sauce->width) + ", not 80"});
  }
  if (sauce->ice_colours()) {
    out.push_back({sauce_line, "SAUCE sets iCE colours: pack images use no bright backgrounds"});
  }
  return out;
}

}  // namespace art::pack

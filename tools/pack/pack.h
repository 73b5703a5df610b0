// The quillmoor 1997 pack: its fourteen images and the rules every one of them keeps.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/ansi.h"

namespace art::pack {

enum class Kind { menu, section, ansi_entry, ascii_entry };

// How much colour number 2 (the colour the menu pulses) an image may use.
enum class Green { never, some, widely };

struct PackImage {
  std::string_view stem;    // file name without ".ans"
  std::string_view symbol;  // the C++ array the build makes of it
  int record;               // page record, -1 for the menu
  std::string_view label;   // menu label of the record
  Kind kind;
  int rows_stored;
  int rows_shown;  // rows_stored, less a last row that is never shown
  Green green;
};

inline constexpr std::array<PackImage, 14> IMAGES = {{
    {"menu", "menu_image", -1, "", Kind::menu, 26, 25, Green::never},
    {"editorial", "editorial_image", 0, "editorial", Kind::section, 36, 36, Green::never},
    {"results", "results_image", 1, "results", Kind::section, 25, 25, Green::never},
    {"tutorial", "tutorial_image", 2, "tutorial", Kind::section, 218, 217, Green::never},
    {"hall-of-fame", "hall_of_fame_image", 3, "hall of fame", Kind::section, 56, 56, Green::never},
    {"ansi-1-halcyon", "halcyon_image", 4, "halcyon", Kind::ansi_entry, 23, 23, Green::never},
    {"ansi-2-driftwood", "driftwood_image", 5, "driftwood", Kind::ansi_entry, 24, 24, Green::some},
    {"ansi-3-ozone", "ozone_image", 6, "ozone", Kind::ansi_entry, 24, 24, Green::widely},
    {"ansi-4-pale-comet", "pale_comet_image", 7, "pale comet", Kind::ansi_entry, 24, 24,
     Green::never},
    {"ansi-5-kestrel", "kestrel_image", 8, "kestrel", Kind::ansi_entry, 18, 18, Green::some},
    {"ascii-1-saltmarsh-raven", "saltmarsh_raven_image", 9, "saltmarsh raven", Kind::ascii_entry,
     24, 24, Green::never},
    {"ascii-2-fernfall", "fernfall_image", 10, "fernfall", Kind::ascii_entry, 22, 22, Green::never},
    {"ascii-3-lynx", "lynx_image", 11, "lynx", Kind::ascii_entry, 18, 18, Green::never},
    {"ascii-4-ember", "ember_image", 12, "ember", Kind::ascii_entry, 15, 15, Green::never},
}};

inline constexpr int MENU_LABEL_ROWS = 3;
inline constexpr std::uint8_t ATTR_NORMAL = 0x07;
inline constexpr std::uint8_t ATTR_SELECTED = 0x20;

// The menu's label rows: from `start` the text, all in attribute 0x07; every other cell of the
// row is empty.
struct LabelRow {
  int start;
  std::string_view text;
};
inline constexpr std::array<LabelRow, MENU_LABEL_ROWS> MENU_LABELS = {{
    {7, "      editorial  results  tutorial  hall of fame"},
    {3, "ansi::..  halcyon  driftwood  ozone  pale comet  kestrel"},
    {3, "ascii::.. saltmarsh raven  fernfall  lynx  ember"},
}};

// "widely": at least this many cells with colour 2 as foreground, and as many as background.
inline constexpr int WIDELY_CELLS = 80;

// The pack image of a file name (any directory, with or without ".ans").
const PackImage* find(std::string_view file_name);
const PackImage* find_record(int record);

struct Problem {
  int line;  // source line, 0 where no line applies (a cell that was never written)
  std::string message;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// The rules on the cells of an image: its row count, the menu's label rows, colour 2, the
// ASCII entries' plain characters, no attribute bit 7, character 0 exactly with attribute 0.
std::vector<Problem> check_cells(const PackImage& which, const Image& image);

// The rules on the SAUCE record: present, lines = rows stored, 80 columns, no iCE colours.
std::vector<Problem> check_sauce(const PackImage& which, const std::optional<Sauce>& sauce,
                                 int sauce_line);

}  // namespace art::pack

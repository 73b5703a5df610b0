#include "menu/menu.h"

#include "content/content.h"
#include "display/display.h"
#include "input/keyboard.h"
#include "menu/bar_screen.h"
#include "viewer/hold_off.h"

namespace quillmoor {
namespace {

void paint_bar(std::uint8_t entry, std::uint8_t attr) {
  const PageEntry& e = page_table[entry];
  paint_attr(e.col, e.row, e.width, attr);
}

void paint_selected() {
  paint_bar(selected, ATTR_SELECTED);
}

// The key tests of one pass, in order. Each reads its keys afresh and sees `selected` as the
// tests before it left it, so several of them can act in one pass. Enter opens the selected page
// and brings the menu back after it.
void read_keys() {
  if (key_down[KEY_UP]) select_entry(page_table[selected].up);
  if (key_down[KEY_LEFT]) select_entry(page_table[selected].left);
  if (key_down[KEY_DOWN]) select_entry(page_table[selected].down);
  if (key_down[KEY_RIGHT] || key_down[KEY_TAB]) select_entry(page_table[selected].right);
  if ((key_down[KEY_HOME] || key_down[KEY_PGUP]) && selected > FIRST_ENTRY) {
    select_entry(FIRST_ENTRY);
  }
  if ((key_down[KEY_END] || key_down[KEY_PGDN]) && selected < LAST_ENTRY) {
    select_entry(LAST_ENTRY);
  }
  if (key_down[KEY_ENTER]) {
    visit_page(page_table[selected].image, page_table[selected].rows, 0, menu_image,
               paint_selected);
  }
}

}  // namespace

std::uint8_t selected = 0;

void menu_load() {
  selected = 0;
}

void select_entry(std::uint8_t n) {
  paint_bar(selected, ATTR_NORMAL);
  selected = n;
  paint_bar(selected, ATTR_SELECTED);
  hold_off = HOLD_OFF_FRAMES;
}

// Palette entry 2 keeps whatever colour it has until the first pulse step writes it.
void menu_run() {
  selected = FIRST_ENTRY;
  show_screen(menu_image);
  paint_bar(selected, ATTR_SELECTED);
  bar_loop(read_keys);
}

}  // namespace quillmoor

#include "menu/menu.h"

#include "content/content.h"
#include "display/display.h"
#include "input/keyboard.h"
#include "menu/pulse.h"
#include "pc/services.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

constexpr std::uint16_t NO_PAN = 9;  // 9-dot cells: panning 9 stands for no shift

void paint_bar(std::uint8_t entry, std::uint8_t attr) {
  const PageEntry& e = page_table[entry];
  paint_attr(e.col, e.row, e.width, attr);
}

// Opens the selected page once Enter is up, then rebuilds the menu over whatever the page left:
// the bar in red at the pulse's level until the pulse writes again, the scroll registers back
// at no offset (the next scrolled page starts from row scan 0), the cursor hidden, the menu image
// and the bar, and a hold-off so the menu ignores the keys for 7 frames.
void visit_page() {
  while (key_down[KEY_ENTER]) pc::halt();
  page_view(page_table[selected].image, page_table[selected].rows);
  set_colour2(pulse_level, 0, 0);
  wait_retrace_start();
  set_scroll_regs(NO_PAN, 0);
  hide_cursor();
  show_screen(menu_image);
  paint_bar(selected, ATTR_SELECTED);
  hold_off = HOLD_OFF_FRAMES;
}

// The key tests of one pass, in order. Each reads its keys afresh and sees `selected` as the
// tests before it left it, so several of them can act in one pass.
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
  if (key_down[KEY_ENTER]) visit_page();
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

// One pass per frame, all screen changes right after the retrace begins. Palette entry 2 keeps
// whatever colour it has until the first pulse step writes it.
void menu_run() {
  selected = FIRST_ENTRY;
  show_screen(menu_image);
  paint_bar(selected, ATTR_SELECTED);
  while (!key_down[KEY_ESC]) {
    wait_retrace_start();
    pulse_step();
    if (hold_off_pass()) continue;
    read_keys();
  }
  while (key_down[KEY_ESC]) pc::halt();
}

}  // namespace quillmoor

#include "viewer/viewer.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "pc/services.h"
#include "viewer/hold_off.h"

namespace quillmoor {

volatile std::uint8_t hold_off = 0;

void viewer_load() {
  hold_off = 0;
  scroll_pos = 0;
  scroll_max = 0;
}

void page_view(const Cell* image, std::uint16_t rows) {
  wait_retrace_start();
  // The standard green of entry 2, whatever shade the selection bar had.
  set_colour2(0, 42, 0);
  if (rows > SCREEN_ROWS) {
    scroll_page(image, rows);
  } else {
    // Clear first, so the rows below a short page are blank and nothing of the menu stays.
    clear_screen();
    copy_rows(image, std::uint8_t(rows));
    while (!key_down[KEY_ENTER] && !key_down[KEY_ESC]) pc::halt();
  }
  // Both keys up before the menu looks at the keyboard again, so the key that closed the page
  // never acts there: an Esc that closes a page does not end the program.
  while (key_down[KEY_ENTER] || key_down[KEY_ESC]) pc::halt();
}

}  // namespace quillmoor

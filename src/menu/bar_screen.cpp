#include "menu/bar_screen.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "menu/pulse.h"
#include "pc/services.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"
#include "viewer/wide_view.h"

namespace quillmoor {
namespace {

constexpr std::uint16_t NO_PAN = 9;  // 9-dot cells: panning 9 stands for no shift
constexpr std::uint8_t SCREEN_COLUMNS = 80, MODE3_HEIGHT = 16;
constexpr std::uint8_t MODE3_OFFSET = 40;  // 80 cells a display row

}  // namespace

// All screen changes of a pass come right after the retrace begins.
void bar_loop(void (*read_keys)()) {
  while (!key_down[KEY_ESC]) {
    wait_retrace_start();
    pulse_step();
    if (hold_off_pass()) continue;
    read_keys();
  }
  while (key_down[KEY_ESC]) pc::halt();
}

void visit_page(const Cell* image, std::uint16_t rows, std::uint8_t ice, const Cell* screen,
                void (*paint_selected)()) {
  while (key_down[KEY_ENTER]) pc::halt();
  if (ice) set_blink(0);
  page_view(image, rows);
  set_colour2(pulse_level, 0, 0);
  wait_retrace_start();
  set_scroll_regs(NO_PAN, 0);
  if (ice) set_blink(1);
  hide_cursor();
  show_screen(screen);
  paint_selected();
  hold_off = HOLD_OFF_FRAMES;
}

void visit_picture(const Cell* image, std::uint16_t rows, std::uint8_t columns,
                   const TextLook& look, const Cell* screen, void (*paint_selected)()) {
  while (key_down[KEY_ENTER]) pc::halt();
  // Loaded while the list is still shown: the retrace that the viewer waits for first brings the
  // picture.
  set_look(look);
  const bool wide = columns != SCREEN_COLUMNS || look.height != MODE3_HEIGHT;
  if (wide) {
    wide_view(image, rows, columns, look.height, look.dots);
  } else {
    page_view(image, rows);
  }
  set_colour2(pulse_level, 0, 0);
  wait_retrace_start();
  set_scroll_regs(NO_PAN, 0);
  hide_cursor();
  show_screen(screen);
  if (wide) {
    set_row_offset(MODE3_OFFSET);
    set_view_start(0);
  }
  reset_look(look);
  paint_selected();
  hold_off = HOLD_OFF_FRAMES;
}

}  // namespace quillmoor

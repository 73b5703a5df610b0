#include "menu/bar_screen.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "menu/pulse.h"
#include "pc/services.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

constexpr std::uint16_t NO_PAN = 9;  // 9-dot cells: panning 9 stands for no shift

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

}  // namespace quillmoor

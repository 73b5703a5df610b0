#include "display/display.h"
#include "input/keyboard.h"
#include "viewer/hold_off.h"
#include "viewer/viewer.h"

namespace quillmoor {
namespace {

constexpr std::uint16_t SCANLINES_PER_ROW = 16;
constexpr std::uint16_t HALF_ROW = 8;
constexpr std::uint16_t SCREEN_SCANLINES = SCREEN_ROWS * SCANLINES_PER_ROW;  // one screenful
constexpr std::uint16_t NO_PAN = 9;  // 9-dot cells: panning 9 stands for no shift

// The first cell of the image row at the top of the screen for position `pos`. The offset is
// counted in cells on the full width of an address: from a 4,096-row page's bottom position it
// is beyond 16 bits in bytes.
const Cell* top_row(const Cell* image, std::uint16_t pos) {
  return image + std::size_t(pos / SCANLINES_PER_ROW) * IMAGE_COLUMNS;
}

void step_up_to(const Cell* image, std::uint16_t target) {
  while (scroll_pos != target) scroll_step_up(image);
}

void step_down_to(const Cell* image, std::uint16_t target) {
  while (scroll_pos != target) scroll_step_down(image);
}

// The six key rules, in order, each against the position the rules before it left. A move of
// rules 3 to 6 runs to its end here, one step per frame, reading no key on the way.
void scroll_keys(const Cell* image) {
  if (key_down[KEY_DOWN] && !key_down[KEY_UP] && scroll_pos < scroll_max) {
    scroll_step_down(image);
  }
  if (key_down[KEY_UP] && !key_down[KEY_DOWN] && scroll_pos > 0) {
    scroll_step_up(image);
  }
  if (key_down[KEY_PGUP] && scroll_pos > 0) {
    step_up_to(image, scroll_pos > SCREEN_SCANLINES ? std::uint16_t(scroll_pos - SCREEN_SCANLINES)
                                                    : std::uint16_t(0));
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_PGDN] && scroll_pos < scroll_max) {
    const std::uint16_t further = std::uint16_t(scroll_pos + SCREEN_SCANLINES);
    step_down_to(image, further < scroll_max ? further : scroll_max);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_HOME] && scroll_pos > 0) {
    step_up_to(image, 0);
    hold_off = HOLD_OFF_FRAMES;
  }
  if (key_down[KEY_END] && scroll_pos < scroll_max) {
    step_down_to(image, scroll_max);
    hold_off = HOLD_OFF_FRAMES;
  }
}

}  // namespace

std::uint16_t scroll_pos = 0;
std::uint16_t scroll_max = 0;

// The page opens at the preset row scan of 0 that the menu's reset leaves, and touches neither
// scroll register before its first step.
void scroll_page(const Cell* image, std::uint16_t rows) {
  clear_screen();
  wait_retrace_start();
  copy_rows(image, SCREEN_ROWS);
  scroll_pos = 0;
  scroll_max = std::uint16_t(rows * SCANLINES_PER_ROW - SCREEN_SCANLINES);
  while (!key_down[KEY_ENTER] && !key_down[KEY_ESC]) {
    wait_retrace_start();
    if (hold_off_pass()) continue;
    scroll_keys(image);
  }
}

// From a whole-row position only the row scan moves, to 8; from a half position the row scan
// goes back to 0 and the content moves up a row. Register first, then the copy, both in the
// retrace; then the retrace is waited out, so every step takes one frame.
void scroll_step_down(const Cell* image) {
  wait_in_retrace();
  scroll_pos = std::uint16_t(scroll_pos + HALF_ROW);
  set_scroll_regs(NO_PAN, scroll_pos);
  if (scroll_pos % SCANLINES_PER_ROW == 0) copy_rows(top_row(image, scroll_pos), SCREEN_ROWS);
  wait_retrace_end();
}

// From a whole-row position the row above comes in at row scan 8; from a half position only the
// row scan goes back to 0.
void scroll_step_up(const Cell* image) {
  wait_in_retrace();
  scroll_pos = std::uint16_t(scroll_pos - HALF_ROW);
  set_scroll_regs(NO_PAN, scroll_pos);
  if (scroll_pos % SCANLINES_PER_ROW == HALF_ROW) {
    copy_rows(top_row(image, scroll_pos), SCREEN_ROWS);
  }
  wait_retrace_end();
}

}  // namespace quillmoor

// STAND-IN, to be replaced by the real menu loop: until the menu exists, the program waits here
// for Esc to be pressed and released, so that start-up and shutdown can be built and tested.
#include "input/keyboard.h"
#include "menu/menu.h"
#include "pc/services.h"

namespace quillmoor {

void menu_run() {
  while (!key_down[KEY_ESC]) pc::halt();
  while (key_down[KEY_ESC]) pc::halt();
}

}  // namespace quillmoor

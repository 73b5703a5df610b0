#include "shell/main.h"

#include "display/display.h"
#include "filelist/filelist.h"
#include "input/keyboard.h"
#include "menu/menu.h"
#include "menu/pulse.h"
#include "pc/services.h"
#include "viewer/viewer.h"
#include "viewer/wide_view.h"

namespace quillmoor {

// The arguments and the environment are handed over and never read.
int main(int, char**, char**) {
  for (auto& entry : key_down) entry = 0;
  kbd_install();
  enter_text_mode();
  hide_cursor();
  // Files the user named take the menu's place; without them the release runs as it always has.
  if (file_count > 0) {
    file_list_run();
  } else {
    menu_run();
  }
  // The display is restored while the keyboard is still captured; the keyboard goes back last.
  clear_screen();
  show_cursor();
  reset_text_mode();
  kbd_remove();
  // 0 when the whole sign-off went out, 1 when standard output reported an error.
  const int printed = pc::print(SIGN_OFF);
  return printed == int(sizeof SIGN_OFF - 1) ? 0 : 1;
}

int program_start(int argc, char** argv, char** envp) {
  keyboard_load();
  display_load();
  menu_load();
  pulse_load();
  viewer_load();
  wide_view_load();
  file_list_load();
  capture_startup_attr();
  return main(argc, argv, envp);
}

}  // namespace quillmoor

// The page around the program: the calls into the page's script (page.js). Only the sleeps give
// control back to the browser; everything else returns at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "pc/snapshot.h"
#include "web/labels.h"

namespace web::page {

// A key change the page saw, the key named by its USB HID keyboard usage.
struct HostKey {
  enum class Change : std::uint8_t { down, repeat, up };
  std::uint16_t usage;
  Change change;
};

double now_ms();  // performance.now()
// Gives control back to the browser for `ms` milliseconds (the program's stack is kept). While
// the picture changes every frame, the page wakes the program at the first animation frame after
// that, the one that shows the frame: the browser wakes the page for those anyway.
void sleep_ms(double ms);
// The same, but a key change (or a loss of focus, or a restart) ends it early.
void doze_ms(double ms);

// The next key change the page has seen, oldest first.
std::optional<HostKey> take_key();
// Whether focus or visibility was lost since the last call (every held key is to be released).
bool focus_lost();
// Whether the page is out of sight (a tab in the background, a window minimised).
bool hidden();

// A gesture the page saw, on its key pad, on the picture or on the page's close control.
struct Gesture {
  enum class Kind : std::uint8_t { pad_down = 1, pad_up, open_at, scroll, fling, close_page };
  Kind kind;
  // pad_down, pad_up: the key's USB HID usage; open_at: the cell, row << 8 | column; scroll: half
  // rows, positive down the page; fling: 1 down the page, 0 up.
  int value;
};
// The next gesture, oldest first.
std::optional<Gesture> take_gesture();
// The labels the screen shows, for the pointer and the close control; nothing while a page (or
// anything but a bar screen) is on the screen.
void show_labels(const std::optional<BarScreen>& screen);

// Frame `frame` has begun (the page may keep its time, for measuring).
void frame_edge(std::uint64_t frame);
// Rows [first, end) of the width x height RGBA picture at `rgba` are new; `frame`'s cells are the
// text cells it shows (character, attribute; for the tests to read).
void show_rows(const std::uint8_t* rgba, int width, int height, int first, int end,
               const pc::Snapshot& frame);
// Files dropped onto the page or chosen with its file control, all read, wait to be taken.
bool files_waiting();
// Takes them, in the order the user gave them: a file that could not be read, or that is larger
// than any that can be opened (not copied, then), with the reason.
std::vector<frontend::FileSource> take_files();
// The one line that says why the files were refused, on the page; empty hides it.
void show_message(const std::string& text);

// A run of the program begins (after the end of one, or on files given meanwhile).
void program_started();
// The program has ended: the page offers to start it again.
void program_ended();
bool restart_requested();
// Virtual-clock mode: the frame asked for is on the canvas.
void test_frame_shown(std::uint64_t frame);

}  // namespace web::page

// What DOS shows after a program ends: the program's standard output written at the cursor by the
// BIOS teletype, on the text screen the program left.
#pragma once

#include <string_view>

#include "pc/snapshot.h"

namespace web {

// `screen` with `text` written from its cursor on: LF as CR LF (the C library's text mode), CR to
// the row's start, the screen scrolled up with blanks of attribute 0x07 past the last row. Each
// character keeps the attribute of its cell, as the teletype does; the cursor ends after the text.
pc::Snapshot with_dos_output(pc::Snapshot screen, std::string_view text);

}  // namespace web

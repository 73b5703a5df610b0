// Where the 80x25 picture goes in a terminal of a given size, and what a terminal too small for
// it shows instead.
#pragma once

#include <string>

#include "terminal/encoder.h"
#include "terminal/tty.h"

namespace terminal {

bool picture_fits(TermSize size);
// The picture centred in the terminal (which must fit it).
Placement centred(TermSize size);
// Clears the terminal and shows, centred, one line asking for a bigger window (cut to the
// terminal's width); as one synchronized update if `synchronized`.
std::string size_notice(TermSize size, bool synchronized = true);

}  // namespace terminal

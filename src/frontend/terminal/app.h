// The terminal front end: the program on its CPU thread with the real-time clock, drawn into the
// terminal this process runs in, with the keys of that terminal as its keyboard.
#pragma once

namespace terminal {

// Runs the viewer in the terminal (/dev/tty) and returns the exit status. The program's sign-off
// goes to standard output once the terminal is restored. Arguments are ignored.
int run(int argc, char** argv);

}  // namespace terminal

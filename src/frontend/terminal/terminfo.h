// ncurses' terminfo reader, reached through these few functions: its own header defines a macro
// for every capability's long name (columns, lines, tab, cursor_address, ...), so it is included
// in terminfo.cpp alone.
#pragma once

#include <optional>
#include <string>

namespace terminal::terminfo {

// Loads the entry of `term` for the calls below; false when the database has none (or there is
// no database). `fd` is the terminal.
bool load(const std::string& term, int fd);
// The loaded entry's capabilities by their short names: a string with its delays ($<5>) left
// out, "" when absent; a number, -1 when absent; a flag.
std::string text(const char* name);
int number(const char* name);
bool flag(const char* name);
// Frees the loaded entry.
void unload();

}  // namespace terminal::terminfo

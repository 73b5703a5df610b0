// What the terminal can take, from its terminfo entry (named by TERM) and the environment: whether
// it can show the picture at all, how colours and row moves are written, and which modes and
// queries beyond cursor control it is sent.
#pragma once

#include <optional>
#include <string>

#include "terminal/encoder.h"

namespace terminal {

// The parts of a terminfo entry that matter here, padding removed; empty strings are absent.
struct TerminfoEntry {
  bool hard_copy = false;       // hc
  std::string cursor_address;   // cup
  int colours = -1;             // colors; -1 when absent
  bool direct_colour = false;   // RGB (an extended capability)
  std::string enter_alternate;  // smcup
  std::string leave_alternate;  // rmcup
  bool scroll_region = false;   // csr
  bool scroll_lines = false;    // indn and rin
  bool index_lines = false;     // ind and ri
  std::string palette_entry;    // initc
  std::string palette_reset;    // oc
  bool synchronized = false;    // Sync (an extended capability)
};

struct Environment {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  bool utf8_locale = false;
};

struct Capabilities {
  TerminalOutput output;
  // Entering and leaving the alternate screen; both empty when the terminal has none.
  std::string enter_alternate, leave_alternate;
  // Ask for the kitty keyboard protocol (and the device attributes after it).
  bool keyboard_query = false;
};

// What to send to the terminal of `entry` (nullopt: terminfo does not know it). nullopt, with
// one line saying why in `refusal`, when it cannot show the picture.
std::optional<Capabilities> decide_capabilities(const std::optional<TerminfoEntry>& entry,
                                                const Environment& env, std::string& refusal);

// TERM, COLORTERM and whether the locale's character set is UTF-8.
Environment current_environment();
// The terminfo entry of `term`; nullopt when the database has none (or there is no database).
// `fd` is the terminal.
std::optional<TerminfoEntry> read_terminfo(const std::string& term, int fd);

}  // namespace terminal

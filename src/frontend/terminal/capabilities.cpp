#include "terminal/capabilities.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "terminal/terminfo.h"

namespace terminal {
namespace {

// TERM comes from outside: shown with anything unprintable escaped, so a message cannot carry
// control sequences to the terminal it is printed on.
std::string shown_name(std::string_view term) {
  std::string out = "\"";
  for (const char c : term) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      constexpr char HEX[] = "0123456789abcdef";
      out += "\\x";
      out += HEX[b >> 4];
      out += HEX[b & 0x0F];
    }
  }
  return out + "\"";
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<Capabilities> decide_capabilities(const std::optional<TerminfoEntry>& entry,
                                                const Environment& env, std::string& refusal) {
  const std::string name = shown_name(env.term);
  if (env.term.empty()) {
    refusal =
        "TERM is not set, so the terminal is unknown: set it to the terminal's type "
        "(for example TERM=xterm-256color)";
    return std::nullopt;
  }
  if (!entry) {
    refusal = "the terminal type " + name +
              " (TERM) is not in the terminfo database: set TERM to the terminal's type "
              "(for example TERM=xterm-256color)";
    return std::nullopt;
  }
  if (entry->hard_copy || entry->cursor_address.empty()) {
    refusal = "the terminal " + name +
              " (TERM) cannot move its cursor, so it cannot show the picture: run it in a "
              "full-screen terminal";
    return std::nullopt;
  }
  // The picture is drawn with ECMA-48 control sequences (CSI ...), which a terminal of another
  // family would show as text.
  if (!starts_with(entry->cursor_address, "\x1b[")) {
    refusal = "the terminal " + name +
              " (TERM) does not take ANSI (ECMA-48) cursor control, which the picture needs";
    return std::nullopt;
  }

  Capabilities caps;
  TerminalOutput& out = caps.output;
  if (!entry->enter_alternate.empty() && !entry->leave_alternate.empty()) {
    caps.enter_alternate = entry->enter_alternate;
    caps.leave_alternate = entry->leave_alternate;
  }
  // An entry with an alternate screen is a terminal emulator of the xterm family: those ignore
  // private modes they do not have, and some of them have synchronized output and the kitty
  // keyboard protocol without their terminfo entry saying so. The terminals
  // without one (the VT100 family, the Linux console, serial lines) have none of these, draw
  // bytes as they come, and would make the keyboard query wait for nothing.
  const bool emulator = !caps.enter_alternate.empty();
  // The Linux console sets a palette entry with ESC ] P n rrggbb and resets them with ESC ] R;
  // terminfo has exactly those as initc and oc.
  out.console_palette =
      starts_with(entry->palette_entry, "\x1b]P") && entry->palette_reset == "\x1b]R";
  // COLORTERM announces 24-bit colour for a terminal of 256 colours, whose entries rarely say
  // RGB. It is inherited by everything started from that terminal, so a TERM naming 8 or 16
  // colours (a multiplexer of 8, or a user asking for fewer) keeps them.
  const bool colorterm_direct = env.colorterm == "truecolor" || env.colorterm == "24bit";
  if (out.console_palette)
    out.colours = ColourDepth::eight;
  else if (entry->direct_colour || entry->colours >= (1 << 24) ||
           (colorterm_direct && entry->colours >= 256))
    out.colours = ColourDepth::direct;
  else if (entry->colours >= 256)
    out.colours = ColourDepth::indexed;
  else if (entry->colours >= 16)
    out.colours = ColourDepth::sixteen;
  else
    out.colours = ColourDepth::eight;  // a terminal without colours ignores them

  if (!entry->scroll_region)
    out.scroll = ScrollMethod::none;
  else if (entry->scroll_lines)
    out.scroll = ScrollMethod::lines;
  else if (entry->index_lines)
    out.scroll = ScrollMethod::index;
  else
    out.scroll = ScrollMethod::none;

  out.utf8 = env.utf8_locale;

  out.synchronized_update = entry->synchronized || emulator;
  caps.keyboard_query = emulator;
  return caps;
}

Environment current_environment() {
  Environment env;
  if (const char* term = std::getenv("TERM")) env.term = term;
  if (const char* colorterm = std::getenv("COLORTERM")) env.colorterm = colorterm;
  // The locale's character set, without changing this process's locale.
  if (locale_t locale = ::newlocale(LC_CTYPE_MASK, "", nullptr)) {
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    env.utf8_locale = codeset && std::strcmp(codeset, "UTF-8") == 0;
    ::freelocale(locale);
  }
  return env;
}

std::optional<TerminfoEntry> read_terminfo(const std::string& term, int fd) {
  if (term.empty() || !terminfo::load(term, fd)) return std::nullopt;
  TerminfoEntry e;
  e.hard_copy = terminfo::flag("hc");
  e.cursor_address = terminfo::text("cup");
  e.colours = terminfo::number("colors");
  e.direct_colour = terminfo::flag("RGB");
  e.enter_alternate = terminfo::text("smcup");
  e.leave_alternate = terminfo::text("rmcup");
  e.scroll_region = !terminfo::text("csr").empty();
  e.scroll_lines = !terminfo::text("indn").empty() && !terminfo::text("rin").empty();
  e.index_lines = !terminfo::text("ind").empty() && !terminfo::text("ri").empty();
  e.palette_entry = terminfo::text("initc");
  e.palette_reset = terminfo::text("oc");
  e.synchronized = !terminfo::text("Sync").empty();
  terminfo::unload();
  return e;
}

}  // namespace terminal

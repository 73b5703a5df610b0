#include "terminal/terminfo.h"

#include <cstring>

#include <curses.h>
#include <term.h>

namespace terminal::terminfo {

bool load(const std::string& term, int fd) {
  int status = 0;
  return setupterm(term.c_str(), fd, &status) == OK;
}

std::string text(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  // terminfo's delays ($<5>, $<2*/>) are for terminals on slow lines that have no flow control;
  // they are left out.
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

int number(const char* name) {
  const int n = tigetnum(name);
  return n < 0 ? -1 : n;
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

void unload() {
  if (cur_term) del_curterm(cur_term);
}

}  // namespace terminal::terminfo

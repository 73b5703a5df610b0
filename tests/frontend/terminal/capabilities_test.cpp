// The terminal's capabilities, decided from the real terminfo entries of the terminals named.
#include "terminal/capabilities.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

std::optional<Capabilities> decide(const std::string& term, const std::string& colorterm,
                                   std::string& refusal, bool utf8 = true) {
  return decide_capabilities(read_terminfo(term, -1), {term, colorterm, utf8}, refusal);
}

TEST(Capabilities, TerminalsThatCannotShowThePictureAreRefused) {
  struct Row {
    const char* term;
    const char* says;
  };
  for (const Row& r :
       {Row{"dumb", "cannot move its cursor"},
        Row{"no-such-terminal", "not in the terminfo database"}, Row{"", "TERM is not set"},
        Row{"wyse50", "does not take ANSI"}, Row{"adm3a", "does not take ANSI"}}) {
    SCOPED_TRACE(r.term);
    std::string refusal;
    EXPECT_FALSE(decide(r.term, "truecolor", refusal));
    EXPECT_NE(refusal.find(r.says), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
  }
  // TERM comes from outside: nothing of it reaches the message as a control character.
  std::string refusal;
  EXPECT_FALSE(decide("x\x1b]0;pwned\a", "", refusal));
  EXPECT_NE(refusal.find("\"x\\x1b]0;pwned\\x07\""), std::string::npos) << refusal;
  for (const char c : refusal) EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
}

TEST(Capabilities, EachTerminalGetsWhatItTakes) {
  struct Row {
    const char* term;
    const char* colorterm;
    ColourDepth colours;
    bool console_palette, alternate, synchronized, keyboard_query;
    ScrollMethod scroll;
  };
  using C = ColourDepth;
  using S = ScrollMethod;
  const Row rows[] = {
      // The VT100 family and the Linux console: no alternate screen, no private modes beyond
      // their own, no queries; rows move by index and reverse index.
      {"vt100", "", C::eight, false, false, false, false, S::index},
      {"vt100", "truecolor", C::eight, false, false, false, false, S::index},
      {"vt220", "", C::eight, false, false, false, false, S::index},
      {"linux", "", C::eight, true, false, false, false, S::index},
      {"linux", "truecolor", C::eight, true, false, false, false, S::index},
      // Emulators: the alternate screen, mode 2026, the keyboard query; COLORTERM's 24-bit
      // colour on those of 256 colours, not where TERM names fewer.
      {"xterm-16color", "", C::sixteen, false, true, true, true, S::lines},
      {"xterm-16color", "truecolor", C::sixteen, false, true, true, true, S::lines},
      {"xterm", "truecolor", C::eight, false, true, true, true, S::lines},
      {"screen", "truecolor", C::eight, false, true, true, true, S::lines},
      {"xterm-256color", "", C::indexed, false, true, true, true, S::lines},
      {"xterm-256color", "24bit", C::direct, false, true, true, true, S::lines},
      {"xterm-256color", "yes", C::indexed, false, true, true, true, S::lines},
      {"tmux-256color", "", C::indexed, false, true, true, true, S::lines},
      {"xterm-direct", "", C::direct, false, true, true, true, S::lines},
      // No scroll region: rows are drawn again.
      {"ansi", "", C::eight, false, false, false, false, S::none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.term) + " COLORTERM=" + r.colorterm);
    std::string refusal;
    const auto caps = decide(r.term, r.colorterm, refusal);
    ASSERT_TRUE(caps) << refusal;
    EXPECT_EQ(caps->output.colours, r.colours);
    EXPECT_EQ(caps->output.console_palette, r.console_palette);
    EXPECT_EQ(!caps->enter_alternate.empty(), r.alternate);
    EXPECT_EQ(caps->enter_alternate.empty(), caps->leave_alternate.empty());
    EXPECT_EQ(caps->output.synchronized_update, r.synchronized);
    EXPECT_EQ(caps->keyboard_query, r.keyboard_query);
    EXPECT_EQ(caps->output.scroll, r.scroll);
    EXPECT_TRUE(caps->output.utf8);
  }
  std::string refusal;
  const auto xterm = decide("xterm-256color", "", refusal);
  ASSERT_TRUE(xterm);
  EXPECT_EQ(xterm->enter_alternate, "\x1b[?1049h\x1b[22;0;0t") << "terminfo's own, as it is";
  const auto vt100 = decide("vt100", "", refusal, false);
  ASSERT_TRUE(vt100);
  EXPECT_FALSE(vt100->output.utf8) << "no UTF-8 locale: ASCII";
}

}  // namespace
}  // namespace terminal

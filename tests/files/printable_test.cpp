// Names in messages: nothing in a file name may act on the terminal or break the line.
#include "art/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlBytesAreShownAsHexAndCharactersStay) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain name.ans", "plain name.ans"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"two\nlines", "two\\x0alines"},
      {"back\\slash", "back\\x5cslash"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9.ans", "caf\xc3\xa9.ans"},                    // U+00E9 stays
      {"\xe2\x96\x91\xe2\x96\x92", "\xe2\x96\x91\xe2\x96\x92"},  // shade characters stay
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // U+009B, the 8-bit CSI
      {"\x9b"
       "31m",
       "\\x9b31m"},                         // a bare C1 byte
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(art::printable(c.in), c.out) << c.in;
}

}  // namespace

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
      // Characters that reorder the rest of the line or break it, named by their code point.
      {"evil\xe2\x80\xaegnp.ans", "evil\\u202Egnp.ans"},  // right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202A\\u202B\\u202C\\u202D"},
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},               // isolates
      {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u200E\\u200F\\u061C"},  // marks
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9",
       "a\\u2028b\\u2029"},                                      // line and paragraph separators
      {"\xe2\x80\x8d\xe2\x80\xaf", "\xe2\x80\x8d\xe2\x80\xaf"},  // U+200D, U+202F stay
  };
  for (const auto& c : cases) EXPECT_EQ(art::printable(c.in), c.out) << c.in;
}

}  // namespace

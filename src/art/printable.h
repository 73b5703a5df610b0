// Text that is safe to print in a one-line message to a terminal: a file name can hold any byte,
// and an escape sequence or a line end in it must neither act on the terminal nor break the line.
#pragma once

#include <string>
#include <string_view>

namespace art {

// Printable ASCII and well-formed UTF-8 characters from U+00A0 on stay as they are; every other
// byte (C0 and C1 controls, DEL, malformed UTF-8) and the backslash itself become \xNN. The
// characters that reorder or break the line (the bidirectional controls U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069, and U+2028, U+2029) become \uXXXX.
std::string printable(std::string_view text);

}  // namespace art

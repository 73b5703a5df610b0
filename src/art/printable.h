// Text that is safe to print in a one-line message to a terminal: a file name can hold any byte,
// and an escape sequence or a line end in it must neither act on the terminal nor break the line.
#pragma once

#include <string>
#include <string_view>

namespace art {

// Printable ASCII and well-formed UTF-8 characters from U+00A0 on stay as they are; every other
// byte (C0 and C1 controls, DEL, malformed UTF-8) and the backslash itself become \xNN.
std::string printable(std::string_view text);

}  // namespace art

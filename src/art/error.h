// The one error the art tools report: what is wrong, and the 1-based source line where it is.
#pragma once

#include <stdexcept>
#include <string>

namespace art {

class FormatError : public std::runtime_error {
 public:
  FormatError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace art

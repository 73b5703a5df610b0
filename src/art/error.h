// The errors the art tools report: what is wrong, and where it is.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace art {

// In a text format: the 1-based source line.
class FormatError : public std::runtime_error {
 public:
  FormatError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// In a binary format: the byte offset from the start of the file.
class OffsetError : public std::runtime_error {
 public:
  OffsetError(std::size_t offset, const std::string& what)
      : std::runtime_error(what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

}  // namespace art

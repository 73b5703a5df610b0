// What the program prints, kept in memory while its screen is in use: the terminal passes it on
// to standard output once the terminal is itself again, the web page shows it on the screen DOS
// leaves.
#pragma once

#include <cstdio>
#include <string_view>

namespace frontend {

class ProgramOutput {
 public:
  ProgramOutput();
  ~ProgramOutput();
  ProgramOutput(const ProgramOutput&) = delete;
  ProgramOutput& operator=(const ProgramOutput&) = delete;

  // The stream the program writes to; null when it could not be made.
  std::FILE* file() const { return file_; }
  // What was written so far.
  std::string_view text();
  // Writes what was collected to standard output; false if that failed.
  bool pass_on();

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace frontend

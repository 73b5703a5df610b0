#include "common/program_output.h"

#include <cstdlib>

namespace frontend {

ProgramOutput::ProgramOutput() : file_(::open_memstream(&data_, &size_)) {}

ProgramOutput::~ProgramOutput() {
  if (file_) std::fclose(file_);
  std::free(data_);
}

std::string_view ProgramOutput::text() {
  if (!file_ || std::fflush(file_) != 0) return {};
  return {data_, size_};
}

bool ProgramOutput::pass_on() {
  if (!file_ || std::fflush(file_) != 0) return false;
  if (size_ > 0 && std::fwrite(data_, 1, size_, stdout) != size_) return false;
  return std::fflush(stdout) == 0;
}

}  // namespace frontend

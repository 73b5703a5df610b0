// quillmoor-term: the viewer in the terminal it is started from.
#include "common/opened_files.h"
#include "terminal/app.h"

int main(int argc, char** argv) {
  // Files named on the command line are opened before the terminal is touched.
  const auto paths = frontend::file_arguments(argc, argv);
  std::unique_ptr<frontend::OpenedFiles> files;
  if (!paths.empty() && !(files = frontend::open_for_program(paths))) return 2;
  return terminal::run(argc, argv);
}

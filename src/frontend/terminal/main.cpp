// quillmoor-term: the viewer in the terminal it is started from.
#include "terminal/app.h"

int main(int argc, char** argv) {
  return terminal::run(argc, argv);
}

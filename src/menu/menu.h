// The menu loop.
#pragma once

namespace quillmoor {

void menu_run();

}  // namespace quillmoor

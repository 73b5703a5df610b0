// The program shell: start-up, the menu, shutdown and the sign-off.
#pragma once

namespace quillmoor {

inline constexpr char SIGN_OFF[] = "quillmoor 1997\n\n";

int main(int argc, char** argv, char** envp);

// What the loader and the C start-up code do before main: every global back to the value the
// program image holds, then the attribute under the cursor recorded. The machine runs this.
int program_start(int argc, char** argv, char** envp);

}  // namespace quillmoor

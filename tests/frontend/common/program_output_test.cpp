// The program's output kept in memory, and passed on to standard output whole.
#include "common/program_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramOutput, KeepsWhatIsWrittenAndPassesItOn) {
  frontend::ProgramOutput output;
  ASSERT_NE(output.file(), nullptr);
  EXPECT_EQ(output.text(), "");
  std::fputs("quillmoor 1997\n", output.file());
  EXPECT_EQ(output.text(), "quillmoor 1997\n");
  std::fputs("\n", output.file());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(output.pass_on());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "quillmoor 1997\n\n");
}

}  // namespace

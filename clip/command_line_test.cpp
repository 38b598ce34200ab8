#include "clip/command_line.h"

#include <gtest/gtest.h>

namespace {

// Each argument as the C runtime of a Windows program must read it back.
TEST(WindowsCommandLineTest, QuotesOnlyWhatTheRuntimeWouldSplitOrChange) {
  const struct {
    std::string argument;
    std::string written;
  } cases[] = {
      {"-crf", "-crf"},
      {"", "\"\""},
      {"with space", "\"with space\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\"b", "\"a\\\"b\""},
      // Backslashes are doubled only before a quote, also the closing one.
      {"C:\\clips\\", "C:\\clips\\"},
      {"C:\\my clips\\", "\"C:\\my clips\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"\\\\server\\share\\a b", "\"\\\\server\\share\\a b\""},
      {"file:C:\\歌 1.mp4", "\"file:C:\\歌 1.mp4\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsCommandLine("C:\\x.exe", {c.argument}), "\"C:\\x.exe\" " + c.written)
        << c.argument;
  }
  EXPECT_EQ(WindowsCommandLine("C:\\Program Files\\ffmpeg.exe", {"-i", "-"}),
            "\"C:\\Program Files\\ffmpeg.exe\" -i -");
}

}  // namespace

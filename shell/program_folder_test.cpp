/*
 * Covers a nested path, a file at the root and a bare name, whose folder is empty.
 */
#include "shell/program_folder.h"

#include <gtest/gtest.h>

TEST(FolderOfProgram, KeepsTheFinalSeparator) {
  const struct {
    std::string program_path;
    std::string folder;
  } cases[] = {
      {"/opt/lqx/bin/LQXGenerator", "/opt/lqx/bin/"},
      {"/LQXGenerator", "/"},
      {"LQXGenerator", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderOfProgram(c.program_path), c.folder) << c.program_path;
}

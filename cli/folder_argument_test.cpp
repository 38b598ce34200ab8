/*
 * Checks that FolderTextOf drops trailing separators but keeps the separator of a root. The cases
 * include a multi-byte name and, on Windows, drive roots and mixed separators.
 */
#include "cli/folder_argument.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderArgumentTest, TrailingSeparatorsGoExceptForARoot) {
  const struct {
    std::string argument;
    std::string folder_text;
  } cases[] = {
      {"chara", "chara"},
      {"chara/", "chara"},
      {"chara///", "chara"},
      {"/work/chara/", "/work/chara"},
      {"./", "."},
      {"../", ".."},
      {"/", "/"},
      {"//", "/"},
      {"キャラ/", "キャラ"},
#ifdef _WIN32
      {"C:\\", "C:\\"},
      {"C:/", "C:/"},
      {"C:\\chara\\", "C:\\chara"},
      {"chara\\/", "chara"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderTextOf(c.argument), c.folder_text) << c.argument;
  }
}

}  // namespace

#include "base/folder_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/platform_file.h"
#include "base/platform_path.h"

namespace {

// The folder's real name must end the text, or the document lands inside the folder as ".lqx"
// (or as "..lqx") with an empty or dotted title.
TEST(FolderTextTest, EndsWithTheFoldersRealName) {
  const std::string current = Utf8OfPath(std::filesystem::current_path());
  const std::string parent = Utf8OfPath(std::filesystem::current_path().parent_path());
  const struct {
    std::string typed;
    std::string folder_text;
  } cases[] = {
      {"", ""},
      {"chara", "chara"},
      {"chara/", "chara"},
      {"chara///", "chara"},
      {"chara/.", "chara"},
      {"chara/./", "chara"},
      {"chara/../other/", "other"},
      {"/work/chara/", "/work/chara"},
      {"/work/./chara/..//chara", "/work/chara"},
      {".", current},
      {"./", current},
      {"..", parent},
      {"chara/../..", parent},
      {"/", "/"},
      {"キャラ/", "キャラ"},
#ifdef _WIN32
      {"C:\\", "C:\\"},
      {"C:\\chara\\", "C:\\chara"},
      {"chara\\/", "chara"},
#endif
  };
  for (const auto& c : cases) {
    // Separators come back in the platform's own form ("\\" on Windows).
    std::string expected = c.folder_text;
    for (char& ch : expected) {
      if (ch == '/') ch = PreferredSeparator();
    }
    EXPECT_EQ(RealFolderText(c.typed), expected) << c.typed;
  }
}

}  // namespace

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
      // A network share keeps its two leading separators and is a root of its own.
      {"\\\\server\\share\\サンプル", "\\\\server\\share\\サンプル"},
      {"\\\\server\\share\\サンプル\\", "\\\\server\\share\\サンプル"},
      {"//server/share/a/./b/../c/", "\\\\server\\share\\a\\c"},
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"\\\\server\\share\\..\\..\\x", "\\\\server\\share\\x"},
      // The system takes a "\\?\" path literally: only final separators go, not a root's.
      {"\\\\?\\C:\\キャラ\\", "\\\\?\\C:\\キャラ"},
      {"\\\\?\\C:\\", "\\\\?\\C:\\"},
      {"\\\\?\\UNC\\server\\share\\a", "\\\\?\\UNC\\server\\share\\a"},
#else
      // "\\" is an ordinary character on POSIX.
      {"\\\\server\\share", "\\\\server\\share"},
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

// A network or "\\?\" path is absolute as it stands; anything else is made so against the current
// directory.
TEST(FolderTextTest, AbsolutePathText) {
  const std::string current = Utf8OfPath(std::filesystem::current_path());
  EXPECT_EQ(AbsolutePathText("chara"), current + PreferredSeparator() + "chara");
#ifdef _WIN32
  for (const std::string path : {"\\\\server\\share\\キャラ\\base.png", "//server/share/x",
                                 "\\\\?\\C:\\キャラ", "\\\\?\\UNC\\server\\share"}) {
    EXPECT_EQ(AbsolutePathText(path), path);
  }
  EXPECT_EQ(AbsolutePathText("C:\\キャラ"), "C:\\キャラ");
#else
  EXPECT_EQ(AbsolutePathText("/work/キャラ"), "/work/キャラ");
#endif
}

}  // namespace

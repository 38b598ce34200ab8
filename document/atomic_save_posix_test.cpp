#include "document/atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(PosixAtomicSaveTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  WriteFileBytes(path, std::string(10000, 'x'));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  EXPECT_TRUE(SaveFileAtomically(path, "new").saved);
  EXPECT_EQ(ReadFileBytes(path), "new");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
}

// Failures that root meets as well as anyone: permission bits would not stop root.
TEST(PosixAtomicSaveTest, FailedSavesGiveThePathAndTheSystemReasonAndLeaveNoTemporaryFile) {
  const TempFolder folder("docs");
  fs::create_directory(folder.File("chara.lqx"));
  WriteFileBytes(folder.File("chara.lqx/inside.png"), "kept");
  WriteFileBytes(folder.File("other.lqx"), "old document");

  const struct {
    std::string path;
    int error;
  } cases[] = {
      {folder.File("chara.lqx"), EISDIR},             // a directory at the target path
      {folder.File("chara.lqx") + "/", EISDIR},       // the same, written as a directory
      {folder.File("missing/chara.lqx"), ENOENT},     // a parent that does not exist
      {folder.File("other.lqx/chara.lqx"), ENOTDIR},  // a parent that is a file
      {"/proc/lqx-document-test.lqx", ENOENT},        // a file system that takes no new files
      {"", ENOENT},
  };
  for (const auto& c : cases) {
    const SaveResult result = SaveFileAtomically(c.path, "<SingerConfig/>");
    EXPECT_FALSE(result.saved) << c.path;
    EXPECT_EQ(result.path, c.path);
    EXPECT_EQ(result.reason, std::strerror(c.error)) << c.path;
  }
  EXPECT_EQ(ListFolder(folder.path()), (std::set<std::string>{"chara.lqx", "other.lqx"}));
  EXPECT_EQ(ListFolder(folder.File("chara.lqx")), std::set<std::string>{"inside.png"});
  EXPECT_EQ(ReadFileBytes(folder.File("chara.lqx/inside.png")), "kept");
  EXPECT_EQ(ReadFileBytes(folder.File("other.lqx")), "old document");
}

}  // namespace

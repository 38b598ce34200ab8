#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "document/atomic_save.h"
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
    EXPECT_EQ(result.reason.English(), std::strerror(c.error)) << c.path;
  }
  EXPECT_EQ(ListFolder(folder.path()), (std::set<std::string>{"chara.lqx", "other.lqx"}));
  EXPECT_EQ(ListFolder(folder.File("chara.lqx")), std::set<std::string>{"inside.png"});
  EXPECT_EQ(ReadFileBytes(folder.File("chara.lqx/inside.png")), "kept");
  EXPECT_EQ(ReadFileBytes(folder.File("other.lqx")), "old document");
}

// A leftover of a killed save goes with the next save of its target; a file that a save in
// progress holds (locked), anything that is no regular file and every other name stays.
TEST(PosixAtomicSaveTest, RemovesOnlyLeftoversOfItsOwnTarget) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  const std::set<std::string> kept = {
      ".chara.lqx.held0000.tmp",      // a save in progress
      ".chara.lqx.link0000.tmp",      // a link
      ".chara.lqx.fold0000.tmp",      // a directory
      ".chara.lqx.abc.tmp",           // too short
      ".chara.lqx.Abcdefgh.tmp",      // a letter no temporary name has
      ".chara.lqx.abcdefgh.tmp.bak",  // a longer name
      "chara.lqx.abcdefgh.tmp",       // not hidden
      ".other.lqx.abcdefgh.tmp",      // another target's
  };
  for (const std::string& name : kept) WriteFileBytes(folder.File(name), "kept");
  fs::remove(folder.File(".chara.lqx.link0000.tmp"));
  fs::create_symlink("chara.lqx.abcdefgh.tmp", folder.File(".chara.lqx.link0000.tmp"));
  fs::remove(folder.File(".chara.lqx.fold0000.tmp"));
  fs::create_directory(folder.File(".chara.lqx.fold0000.tmp"));
  WriteFileBytes(folder.File(".chara.lqx.k3v9q0zx.tmp"), "<half");
  const int held = open(folder.File(".chara.lqx.held0000.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  EXPECT_TRUE(SaveFileAtomically(path, "new").saved);
  std::set<std::string> expected = kept;
  expected.insert("chara.lqx");
  EXPECT_EQ(ListFolder(folder.path()), expected);
  close(held);
}

// A new file gets the permissions of any new file; one that replaces another keeps its own.
TEST(PosixAtomicSaveTest, NewFilesFollowTheUmask) {
  const TempFolder folder("docs");
  const mode_t old_mask = umask(027);
  const SaveResult saved = SaveFileAtomically(folder.File("chara.lqx"), "new");
  umask(old_mask);
  ASSERT_TRUE(saved.saved) << saved.reason.English();
  struct stat info {};
  ASSERT_EQ(stat(folder.File("chara.lqx").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Without replacing, the last step refuses a file that appeared meanwhile and asks; with a yes
// the new content takes its place.
TEST(PosixAtomicSaveTest, AFileThatAppearsMeanwhileIsReplacedOnlyWhenAllowed) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  for (const bool allow : {false, true}) {
    fs::remove(path);
    int asked = 0;
    const SaveResult result = SaveFileAtomically(
        path,
        [&path](const auto& write) {
          WriteFileBytes(path, "appeared");
          write("new");
        },
        [&asked, allow] {
          ++asked;
          return allow;
        });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result.saved, allow);
    EXPECT_EQ(result.kept_existing, !allow);
    EXPECT_EQ(ReadFileBytes(path), allow ? "new" : "appeared");
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
  }
}

}  // namespace

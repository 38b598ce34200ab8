#include "import/painting_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// What a killed import leaves beside its parts folder, and what it must not take for its own.
struct Leftovers : TempFolder {
  Leftovers() : TempFolder("work") {
    Folder(".chara.lqx-old.abcd1234.tmp", "old.png");  // the old import, moved aside
    Folder(".chara.lqx-new.wxyz5678.tmp", "new.png");  // the new one, half built
    Folder(".other.lqx-new.abcd1234.tmp", "x.png");    // another folder's import
    Folder("chara.lqx-new", "mine.png");               // the user's own
    Folder(".chara.lqx-new.notours.tmp", "y.png");     // not of the temporary names' form
  }
  void Folder(const std::string& name, const std::string& file) const {
    fs::create_directory(File(name));
    WriteFileBytes(File(name + "/" + file), "picture");
  }
};

TEST(RecoverKilledImportsTest, TheOldFolderGoesBackWhereNoneStandsAndOnlyItsTemporariesGo) {
  const Leftovers work;

  RecoverKilledImports(work.File("chara"));

  EXPECT_EQ(ListFolder(work.File("chara")), std::set<std::string>{"old.png"});
  EXPECT_EQ(ListFolder(work.path()),
            (std::set<std::string>{"chara", ".other.lqx-new.abcd1234.tmp", "chara.lqx-new",
                                   ".chara.lqx-new.notours.tmp"}));
}

TEST(RecoverKilledImportsTest, WithTheNewFolderInPlaceTheOldOneGoes) {
  const Leftovers work;
  work.Folder("chara", "new.png");

  RecoverKilledImports(work.File("chara"));

  EXPECT_EQ(ListFolder(work.File("chara")), std::set<std::string>{"new.png"});
  EXPECT_EQ(ListFolder(work.path()).count(".chara.lqx-old.abcd1234.tmp"), 0u);
}

}  // namespace

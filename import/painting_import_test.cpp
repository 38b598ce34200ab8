#include "import/painting_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "import/test_painting.h"
#include "test_support/test_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "base/windows_text.h"
#endif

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

TEST(NamesPainting, IsAPaintingFileNameThatIsNoFolder) {
  const TempFolder work("work");
  work.AddFile("chara.PSB");
  std::filesystem::create_directory(work.File("folder.psd"));
  const struct {
    std::string text;
    bool painting;
  } cases[] = {
      {work.File("chara.PSB"), true},
      {work.File("missing.psd"), true},
      {work.File("folder.psd"), false},
      {work.File("chara.png"), false},
      {work.path(), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesPainting(c.text), c.painting) << c.text;
}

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

#ifdef _WIN32
// Windows moves no folder one of whose files another program holds open: the import stops with
// that file named, and the old import stays as it was.
TEST(ImportPaintingTest, AFileHeldOpenInTheOldFolderIsNamedAndTheOldImportStays) {
  const TempFolder work("work");
  TestPainting painting;
  painting.width = painting.height = 4;
  const TestPicture opaque{4, 4, std::vector<uint8_t>(size_t{4} * 4 * 4, 255)};
  painting.layers = {TestPictureLayer("base", opaque), TestPictureLayer("mouth_a", opaque)};
  WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
  const ImportQuestion yes = [](const ImportTarget&) { return true; };
  ASSERT_EQ(ImportPainting(work.File("chara.psd"), yes, Language::kEnglish).outcome,
            ImportResult::Outcome::kImported);
  const std::set<std::string> before = ListFolder(work.File("chara"));
  const std::string held = work.File("chara") + "\\base.png";
  const HANDLE handle = CreateFileW(Utf8ToWide(held).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Wine moves such a folder all the same, as the system under it does.
  const std::wstring folder = Utf8ToWide(work.File("chara"));
  if (MoveFileExW(folder.c_str(), (folder + L"-moved").c_str(), 0)) {
    MoveFileExW((folder + L"-moved").c_str(), folder.c_str(), 0);
    CloseHandle(handle);
    GTEST_SKIP() << "this system moves a folder whose files are held open";
  }

  const ImportResult result = ImportPainting(work.File("chara.psd"), yes, Language::kEnglish);
  CloseHandle(handle);

  EXPECT_EQ(result.outcome, ImportResult::Outcome::kSaveFailed);
  EXPECT_EQ(result.failed_path, held);
  EXPECT_EQ(ListFolder(work.File("chara")), before);
  EXPECT_EQ(ListFolder(work.path()), (std::set<std::string>{"chara", "chara.lqx", "chara.psd"}));
}
#endif

}  // namespace

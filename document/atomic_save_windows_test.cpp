// Replace-on-save on a Windows disk: attributes, locked and read-only targets, wide names.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>

#include "base/platform_file.h"
#include "base/system_reason.h"
#include "base/windows_text.h"
#include "document/atomic_save.h"
#include "test_support/test_folder.h"

namespace {

// Wine renames over a file that another handle holds open without delete sharing; Windows does
// not. Cases that depend on it run on Windows only.
bool RunningUnderWine() {
  // GetProcAddress returns a non-null address only when the loaded ntdll exports wine_get_version,
  // and that is taken to mean the process runs under Wine.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Returns INVALID_FILE_ATTRIBUTES for a missing path. The UTF-8 path is widened so that names
// outside the ANSI code page reach the wide API.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).c_str()); }

TEST(WindowsAtomicSaveTest, WritesAndReplacesUnderAJapaneseName) {
  // Japanese folder and file names carry the UTF-8 to wide conversion through the whole save,
  // including the temporary file and the rename.
  const TempFolder folder("資料");
  const std::string path = folder.File("キャラ.lqx");
  ASSERT_TRUE(SaveFileAtomically(path, "<SingerConfig/>").saved);
  EXPECT_EQ(ReadFileBytes(path), "<SingerConfig/>");

  // The 10000-byte old content is longer than "new", so a save that overwrote in place would leave
  // trailing x bytes and the read would not equal "new".
  WriteFileBytes(path, std::string(10000, 'x'));
  const SaveResult result = SaveFileAtomically(path, "new");
  EXPECT_TRUE(result.saved) << result.reason.English();
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"キャラ.lqx"});
}

TEST(WindowsAtomicSaveTest, AReplacedDocumentKeepsHiddenAndSystem) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  WriteFileBytes(path, "old");
  ASSERT_TRUE(
      SetFileAttributesW(Utf8ToWide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(SaveFileAtomically(path, "new").saved);
  EXPECT_EQ(ReadFileBytes(path), "new");
  // Only the hidden and system bits are compared, since other bits such as archive may differ on
  // the new file.
  EXPECT_EQ(Attributes(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
}

// Each failure leaves the old document as it was and no temporary file behind.
TEST(WindowsAtomicSaveTest, FailuresKeepTheOldDocumentAndLeaveNoTemporary) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");

  {
    SCOPED_TRACE("read-only document");
    WriteFileBytes(path, "old");
    // A read-only target makes the replace fail, and the expected reason is ERROR_ACCESS_DENIED.
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const SaveResult result = SaveFileAtomically(path, "new");
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(result.reason, WindowsSystemReason(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
    // Clearing read-only lets the following cases and the folder's cleanup change or remove the
    // file.
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL));
  }
  if (!RunningUnderWine()) {
    SCOPED_TRACE("document held open without delete sharing");
    // Sharing only FILE_SHARE_READ, without FILE_SHARE_DELETE, keeps Windows from renaming over
    // the file while this handle is open.
    const HANDLE held = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const SaveResult result = SaveFileAtomically(path, "new");
    // The handle is closed before the checks so that the read and the later cases are not blocked
    // by it.
    CloseHandle(held);
    EXPECT_FALSE(result.saved);
    // Only the presence of a reason is checked here, not its exact code.
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
  }
  {
    SCOPED_TRACE("a folder of the document's name");
    const std::string folder_path = folder.File("sub.lqx");
    // A directory takes the target name, and the expected reason is ERROR_ALREADY_EXISTS.
    std::filesystem::create_directory(FileSystemPath(folder_path));
    const SaveResult result = SaveFileAtomically(folder_path, "new");
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, WindowsSystemReason(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ListFolder(folder.path()), (std::set<std::string>{"chara.lqx", "sub.lqx"}));
  }
  {
    SCOPED_TRACE("missing folder");
    // The parent folder nothere does not exist, so the expected reason is ERROR_PATH_NOT_FOUND.
    const SaveResult result = SaveFileAtomically(folder.File("nothere/chara.lqx"), "new");
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, WindowsSystemReason(ERROR_PATH_NOT_FOUND));
  }
}

}  // namespace

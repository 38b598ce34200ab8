// What only a Windows disk shows: attributes, wide (UTF-16) names, and "\", "/" and ":" as
// separators. Runs under Wine in the cross build.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "base/windows_text.h"
#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"
#include "catalog/part_name.h"
#include "test_support/scan_into_catalog.h"
#include "test_support/test_folder.h"

namespace {

// Sets the attribute word and checks that the file system keeps the bits (Wine keeps hidden and
// system in an extended attribute, and reports every plain file as archive).
void SetAttributes(const std::string& path, DWORD attributes) {
  // The UTF-8 path goes through Utf8ToWide so non-ASCII names reach the wide API, and a failure
  // reports the Windows error text.
  ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(path).c_str(), attributes))
      << path << ": " << WindowsErrorText(GetLastError());
  // NORMAL is taken out of the expectation because plain files come back marked archive. For
  // plain.png, kept is 0 and only the set call is checked; for READONLY|ARCHIVE both bits must
  // read back.
  const DWORD kept = attributes & ~DWORD{FILE_ATTRIBUTE_NORMAL};
  ASSERT_EQ(GetFileAttributesW(Utf8ToWide(path).c_str()) & kept, kept) << path;
}

// The expected order is alphabetical without regard to case (Mixed before plain, UPPER last).
// Hidden and system files, .txt and .pngx are left out, and the extension matches in any case.
TEST(WindowsDiskFolderTest, LeavesOutHiddenSystemAndFoldersKeepsReadOnly) {
  TempFolder folder;
  folder.AddPng("base.png", 2, 3);
  folder.AddFile("UPPER.PNG");
  folder.AddFile("Mixed.Png");
  folder.AddFile("readonly.png");
  SetAttributes(folder.File("readonly.png"), FILE_ATTRIBUTE_READONLY);
  folder.AddFile("plain.png");
  SetAttributes(folder.File("plain.png"), FILE_ATTRIBUTE_NORMAL);
  folder.AddFile("hidden.png");
  SetAttributes(folder.File("hidden.png"), FILE_ATTRIBUTE_HIDDEN);
  folder.AddFile("system.png");
  SetAttributes(folder.File("system.png"), FILE_ATTRIBUTE_SYSTEM);
  folder.AddFile("notes.txt");
  folder.AddFile("x.pngx");  // its short name X~1.PNG would match "*.png"
  // A folder whose name matches the pattern is not a name; it is reported in not_files as kFolder.
  std::filesystem::create_directory(FileSystemPath(folder.File("dir.png")));

  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder.path(), disk);
  EXPECT_EQ(scanned.names,
            NameList({"base.png", "Mixed.Png", "plain.png", "readonly.png", "UPPER.PNG"}));
  EXPECT_EQ(scanned.not_files, (std::vector<NotAFile>{{"dir.png", NotAFileKind::kFolder}}));
}

TEST(WindowsDiskFolderTest, ReadOnlyFirstEntryDoesNotEndTheScan) {
  TempFolder folder;
  folder.AddPng("back.png", 320, 240);  // met first, read-only
  SetAttributes(folder.File("back.png"), FILE_ATTRIBUTE_READONLY);
  folder.AddFile("eye_open_p.png");
  SetAttributes(folder.File("eye_open_p.png"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  folder.AddFile("fore.png");
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));
  // "back" is a base word, and the image path is prefixed with the folder's title "chara".
  // SizeText is width,height from the PNG.
  EXPECT_EQ(catalog.slot(Slot::kBase), "chara/back.png");
  EXPECT_EQ(catalog.SizeText, "320,240");
  // Three pieces make eye_open_p.png a preview picture, so it lands in TriggerImages even though
  // it is read-only.
  EXPECT_EQ(catalog.TriggerImages, std::vector<std::string>{"chara/eye_open_p.png"});
  EXPECT_EQ(catalog.slot(Slot::kFore), "chara/fore.png");
}

TEST(WindowsDiskFolderTest, JapaneseNamesWhateverTheAnsiCodePage) {
  // The trace records the code page, so a failure shows which one it ran under; names go through
  // wide APIs, so the result must not depend on it.
  SCOPED_TRACE("ANSI code page " + std::to_string(GetACP()));
  TempFolder folder("キャラ");
  folder.AddPng("体.png", 480, 640);
  // An upper-case extension is still accepted, and "前" is a fore word.
  folder.AddFile("前.PNG");
  folder.AddFile("目_開目_p.png");
  folder.AddFile("口_あ.png");
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));
  EXPECT_EQ(catalog.Title, "キャラ");
  EXPECT_EQ(catalog.slot(Slot::kBase), "キャラ/体.png");
  EXPECT_EQ(catalog.SizeText, "480,640");
  EXPECT_EQ(catalog.slot(Slot::kFore), "キャラ/前.PNG");
  EXPECT_EQ(catalog.slot(Slot::kMouthA), "キャラ/口_あ.png");
  EXPECT_EQ(catalog.TriggerImages, std::vector<std::string>{"キャラ/目_開目_p.png"});
}

TEST(WindowsDiskFolderTest, MissingFolderFindsNothing) {
  TempFolder folder;
  folder.AddFile("file.png");
  DiskFolderAccess disk;
  // The paths are a missing entry, a file rather than a folder, wildcard characters that must not
  // act as a pattern, and a path on drive Q. Each must list nothing and make the scan return
  // false, not throw.
  for (const std::string& text : {folder.File("nothere"), folder.File("file.png"),
                                  folder.File("no*such?"), std::string("Q:\\nowhere")}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(disk.ListPngNames(text).empty());
    TPartCatalog catalog;
    EXPECT_FALSE(ScanIntoCatalog(catalog, text));
  }
}

TEST(WindowsDiskFolderTest, UnreadableBaseImageNamesTheFile) {
  TempFolder folder("画像");
  folder.AddFile("base.png", "this is text");
  TPartCatalog catalog;
  try {
    ScanIntoCatalog(catalog, folder.path());
    // Reached only when the scan did not throw.
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), JoinFolderEntry(folder.path(), "base.png"));
    EXPECT_EQ(error.reason(), "not a PNG file");
  }
}

// Each picture is read whole: a damaged one keeps its size and says what is wrong; only the
// image data check inflates.
TEST(WindowsDiskFolderTest, ReadsEveryPictureWhole) {
  const TempFolder folder("キャラ");
  const std::string whole = MakePngBytes(8, 6);
  folder.AddFile("目_開.png", whole);
  folder.AddFile("cut.png", whole.substr(0, 45));
  // Byte 33 is where the 8-byte signature and the 25-byte IHDR end. The chunks are whole, but the
  // data holds rows for a height of 5 under a header saying 6.
  folder.AddFile("short.png", MakePngHeaderBytes(8, 6) + MakePngBytes(8, 5).substr(33));
  DiskFolderAccess disk;
  const std::unique_ptr<FolderPictures> pictures = disk.OpenPictures(folder.path());
  const PngLayout good = pictures->ReadPicture("目_開.png", PictureCheck::kImageData);
  EXPECT_EQ(good.size.width, 8);
  EXPECT_TRUE(good.damage.empty());
  const PngLayout cut = pictures->ReadPicture("cut.png", PictureCheck::kChunks);
  EXPECT_EQ(cut.size.height, 6);
  EXPECT_EQ(cut.damage.English(), "the file ends inside the chunk IDAT");
  // kChunks does not inflate, so the missing row goes unseen.
  EXPECT_TRUE(pictures->ReadPicture("short.png", PictureCheck::kChunks).damage.empty());
  EXPECT_EQ(pictures->ReadPicture("short.png", PictureCheck::kImageData).damage.English(),
            "the image data is too short: 165 of 198 bytes");
  // A missing file throws instead of reporting damage.
  EXPECT_THROW(pictures->ReadPicture("gone.png", PictureCheck::kChunks), FileError);
}

TEST(WindowsDiskFolderTest, NameWithAnUnpairedSurrogateIsAnError) {
  TempFolder folder;
  // Built as a wide string directly, because UTF-8 cannot carry a lone 0xD800.
  const std::wstring name = Utf8ToWide(folder.path()) + L"\\eye_" + wchar_t{0xD800} + L".png";
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system refuses such names";
  CloseHandle(file);
  TPartCatalog catalog;
  // The scan must throw rather than skip the entry or return false.
  EXPECT_THROW(ScanIntoCatalog(catalog, folder.path()), FileError);
}

TEST(WindowsPathTest, BackslashSlashAndColonSeparate) {
  const struct {
    const char* folder_text;
    const char* title;
  } cases[] = {
      {"C:/work/chara", "chara"},
      {"C:\\work\\chara", "chara"},
      {"C:\\work/chara", "chara"},
      {"C:chara", "chara"},
      {"C:\\work\\", ""},
      {"C:/work/", ""},
      {"D:\\", ""},
      {"chara", "chara"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder_text);
    // "C:chara" gives "chara" because ":" also separates, and a final separator gives an empty
    // title.
    EXPECT_EQ(LastPathComponent(c.folder_text), c.title);
  }
  // The "_" in the folder "a_b" does not cut, because the directory is dropped first; "d:" goes
  // the same way.
  EXPECT_EQ(SplitPartName("C:\\a_b\\eye_open.png").first, "eye");
  EXPECT_EQ(SplitPartName("d:mouth_a.png").first, "mouth");
  EXPECT_EQ(SplitPartName("x/y_z/eye_open_p.png").count, 3);
}

TEST(WindowsPathTest, RealFolderTextWithForwardSlashesOrFinalBackslash) {
  TempFolder folder;
  folder.AddFile("eye_open_p.png");
  std::string forward = folder.path();
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, forward));
  EXPECT_EQ(catalog.Title, "chara");
  EXPECT_EQ(catalog.TriggerImages, std::vector<std::string>{"chara/eye_open_p.png"});

  // With a final backslash the last component is empty, so the title is "" and image paths begin
  // with "/".
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path() + "\\"));
  EXPECT_EQ(catalog.Title, "");
  EXPECT_EQ(catalog.TriggerImages, std::vector<std::string>{"/eye_open_p.png"});
}

TEST(WindowsTextTest, Utf8AndUtf16RoundTrip) {
  const std::string text = "キャラ_目😀 a";
  const std::wstring wide = Utf8ToWide(text);
  // The emoji becomes a surrogate pair in the wide string.
  EXPECT_EQ(wide, L"キャラ_目\U0001F600 a");
  EXPECT_EQ(WideToUtf8(wide), text);
  // An invalid UTF-8 byte becomes U+FFFD going wide, while a lone surrogate going narrow is
  // written as three bytes rather than replaced.
  EXPECT_EQ(Utf8ToWide("a\xff"), L"a\xFFFD");
  EXPECT_EQ(WideToUtf8(std::wstring{L'a', wchar_t{0xDC00}}), "a\xED\xB0\x80");
  EXPECT_FALSE(WindowsErrorText(ERROR_FILE_NOT_FOUND).empty());
}

}  // namespace

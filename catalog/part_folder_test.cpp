/*
 * Checks DiskFolderAccess against real temporary folders: which entries its listing keeps as
 * pictures and which it names as not files, and that pipes and devices under a picture name fail
 * to read at once. It checks that reads by name report the full path on error, and how missing or
 * unreadable folders turn out. Whole scans then check catalog slots, size text, left-out names and
 * the errors bad base pictures give.
 */
#include "catalog/part_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/file_error.h"
#include "catalog/part_catalog.h"
#include "test_support/scan_into_catalog.h"
#include "test_support/test_folder.h"

namespace {

TEST(DiskFolderTest, ListsRegularPngFilesOnly) {
  TempFolder folder;
  folder.AddPng("base.png", 2, 3);
  folder.AddFile("UPPER.PNG");
  folder.AddFile("Mixed.Png");
  folder.AddFile("readonly.png");
  // Read-only permission does not keep a file out of the listing; only the entry's type and name
  // matter.
  chmod(folder.File("readonly.png").c_str(), 0444);
  // Left out because the name begins with a dot, and not reported in not_files either; notes.txt
  // fails the extension test.
  folder.AddFile(".hidden.png");
  folder.AddFile("notes.txt");
  // Three characters, shorter than ".png", so HasPngExtension returns false at its length check.
  folder.AddFile("png");
  std::filesystem::create_directory(folder.File("dir.png"));
  // A link to a regular file is followed by stat and listed; a dangling link fails stat and lstat
  // names it kDanglingLink; a link to a folder takes its target's kind, kFolder.
  std::filesystem::create_symlink("base.png", folder.File("link.png"));
  std::filesystem::create_symlink("missing.png", folder.File("dangling.png"));
  std::filesystem::create_symlink("dir.png", folder.File("dirlink.png"));

  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder.path(), disk);
  EXPECT_EQ(scanned.names,
            NameList({"base.png", "link.png", "Mixed.Png", "readonly.png", "UPPER.PNG"}));
  EXPECT_EQ(scanned.not_files, (std::vector<NotAFile>{{"dangling.png", NotAFileKind::kDanglingLink},
                                                      {"dir.png", NotAFileKind::kFolder},
                                                      {"dirlink.png", NotAFileKind::kFolder}}));
}

// A pipe or a device under a picture's name never makes a run wait or read without end: the
// listing names them apart, and a read of one (the name changed after the listing) fails at once.
TEST(DiskFolderTest, PipesAndDevicesAreNeitherListedNorRead) {
  TempFolder folder;
  folder.AddPng("eye_open.png", 2, 3);
  // readdir reports the pipe as DT_FIFO, so it is named kNamedPipe without a stat.
  ASSERT_EQ(mkfifo(folder.File("base.png").c_str(), 0600), 0);
  // A link to a character device: its type needs stat, which follows it to kDevice.
  std::filesystem::create_symlink("/dev/zero", folder.File("mouth_a.png"));

  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder.path(), disk);
  EXPECT_EQ(scanned.names, NameList({"eye_open.png"}));
  EXPECT_EQ(scanned.not_files, (std::vector<NotAFile>{{"base.png", NotAFileKind::kNamedPipe},
                                                      {"mouth_a.png", NotAFileKind::kDevice}}));
  const std::unique_ptr<FolderPictures> pictures = disk.OpenPictures(folder.path());
  for (const char* name : {"base.png", "mouth_a.png"}) {
    // false reads the full path, true reads by name in the opened folder; either way O_NONBLOCK
    // lets the pipe open without a writer and the fstat check throws before any read.
    for (const bool by_name : {false, true}) {
      try {
        by_name ? pictures->ReadPngSize(name) : disk.ReadPngSize(folder.File(name));
        ADD_FAILURE() << name << " was read";
      } catch (const FileError& error) {
        EXPECT_EQ(error.path(), folder.File(name));
        EXPECT_EQ(error.reason(), "not a regular file") << name;
      }
    }
  }
}

// Read by its name in the opened folder, a picture gives what reading its full path gives, and an
// error names the full path.
TEST(DiskFolderTest, PicturesReadByNameInTheFolder) {
  TempFolder folder;
  folder.AddPng("base.png", 2, 3);
  folder.AddFile("empty.png");
  DiskFolderAccess disk;
  const std::unique_ptr<FolderPictures> pictures = disk.OpenPictures(folder.path());
  EXPECT_EQ(pictures->ReadPngSize("base.png").height, 3);
  const struct {
    const char* name;
    std::string reason;
  } broken[] = {{"empty.png", "not a PNG file"}, {"gone.png", std::strerror(ENOENT)}};
  for (const auto& b : broken) {
    try {
      pictures->ReadPngSize(b.name);
      ADD_FAILURE() << b.name << " was read";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), folder.File(b.name));
      EXPECT_EQ(error.reason(), b.reason);
    }
  }
  // A folder that is gone by now: each picture fails on its own.
  const std::unique_ptr<FolderPictures> gone = disk.OpenPictures(folder.File("gone"));
  EXPECT_THROW(gone->ReadPngSize("base.png"), FileError);
}

TEST(DiskFolderTest, MissingFolderFindsNothing) {
  TempFolder folder;
  folder.AddFile("file.png");
  DiskFolderAccess disk;
  EXPECT_TRUE(disk.ListPngNames(folder.File("nothere")).empty());
  // opendir on a file fails with ENOTDIR, which counts as no folder rather than an error.
  EXPECT_TRUE(disk.ListPngNames(folder.File("file.png")).empty());  // a file, not a folder
  TPartCatalog catalog;
  EXPECT_FALSE(ScanIntoCatalog(catalog, folder.File("nothere")));
  EXPECT_FALSE(ScanIntoCatalog(catalog, ""));
}

TEST(DiskFolderTest, FolderWithoutPngFindsNothing) {
  TempFolder folder;
  folder.AddFile("readme.txt");
  std::filesystem::create_directory(folder.File("sub.png"));
  TPartCatalog catalog;
  EXPECT_FALSE(ScanIntoCatalog(catalog, folder.path()));
}

TEST(DiskFolderTest, UnreadableFolderIsAnError) {
  // Root passes permission checks, so mode 0 would not make opendir fail.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  TempFolder folder;
  folder.AddFile("a.png");
  // opendir now fails with a permission error, neither ENOENT nor ENOTDIR, so ListPngNames throws.
  chmod(folder.path().c_str(), 0);
  DiskFolderAccess disk;
  EXPECT_THROW(disk.ListPngNames(folder.path()), FileError);
}

TEST(DiskFolderTest, ScansARealFolder) {
  TempFolder folder("キャラ");
  folder.AddPng("体.png", 480, 640);
  folder.AddFile("readonly.png");
  chmod(folder.File("readonly.png").c_str(), 0444);
  folder.AddFile("前.PNG");  // upper-case extension still counts
  folder.AddFile("目_開目_p.png");
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));
  EXPECT_EQ(catalog.Title, "キャラ");
  EXPECT_EQ(catalog.slot(Slot::kBase), "キャラ/体.png");
  EXPECT_EQ(catalog.SizeText, "480,640");
  EXPECT_EQ(catalog.slot(Slot::kFore), "キャラ/前.PNG");
  EXPECT_EQ(catalog.TriggerImages, std::vector<std::string>{"キャラ/目_開目_p.png"});
}

TEST(DiskFolderTest, BadBaseImagesAreErrorsNamingTheFile) {
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text file", "this is text", "not a PNG file"},
      {"truncated", MakePngBytes(4, 4).substr(0, 20), "truncated PNG header"},
      {"corrupted IHDR",
       [] {
         std::string png = MakePngBytes(4, 4);
         // Byte 18 lies in the IHDR width field, after the 8-byte signature and the chunk's length
         // and type, so one flipped bit leaves the stored CRC wrong.
         png[18] ^= 0x40;
         return png;
       }(),
       "IHDR checksum mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.AddFile("base.png", c.bytes);
    TPartCatalog catalog;
    try {
      ScanIntoCatalog(catalog, folder.path());
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), folder.File("base.png"));
      EXPECT_EQ(error.reason(), c.reason);
      EXPECT_EQ(std::string(error.what()), folder.File("base.png") + ": " + c.reason);
    }
  }
}

TEST(DiskFolderTest, NameThatIsNotUtf8IsLeftOut) {
  TempFolder folder;
  folder.AddFile("eye_\x82\xA0.png");  // Shift-JIS bytes, not UTF-8
  folder.AddFile("fore.png");
  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder.path(), disk);
  // The undecodable name does not fail the scan: it lands in names_left_out while fore.png still
  // fills its slot.
  EXPECT_FALSE(scanned.failure);
  EXPECT_EQ(scanned.names_left_out, std::vector<std::string>{"eye_\x82\xA0.png"});
  EXPECT_EQ(scanned.catalog.slot(Slot::kFore), scanned.catalog.Title + "/fore.png");
}

}  // namespace

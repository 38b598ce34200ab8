#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_list.h"
#include "catalog/png_reader.h"
#include "catalog/png_size.h"

// An entry with a picture's name that is no file to read: it is never opened, only named.
enum class NotAFileKind { kFolder, kNamedPipe, kDevice, kSocket, kDanglingLink, kOther };

struct NotAFile {
  std::string name;
  NotAFileKind kind;

  bool operator==(const NotAFile&) const = default;
};

// The pictures of one folder, read one by one: the folder is found once, not once a picture.
class FolderPictures {
 public:
  virtual ~FolderPictures() = default;

  // The size of the PNG file name in the folder. Throws FileError with the file's full path when
  // it is missing or not a readable PNG.
  virtual PngSize ReadPngSize(std::string_view name) = 0;

  // The picture read whole and checked as far as check asks: its size, and what is wrong with it
  // after its header. Throws as ReadPngSize. Unless overridden, only the header is read.
  virtual PngLayout ReadPicture(std::string_view name, PictureCheck check);
};

// What the scan needs from the file system: the names of a folder's PNG entries and the size of
// one PNG file. Tests pass a list of names; the program passes the disk.
class PartFolderAccess {
 public:
  virtual ~PartFolderAccess() = default;

  // The names (without directory) of the folder's catalogued entries: regular files, or links to
  // them, whose names end in ".png" in any letter case, hidden ones left out. Any order. An empty
  // list when the folder does not exist; throws FileError when it exists but cannot be read.
  NameList ListPngNames(const std::string& folder) {
    std::vector<NotAFile> not_files;
    return ListPngEntries(folder, not_files);
  }

  // The same, and the other entries with such a name (a folder, a pipe, a device, a socket, a
  // link that leads nowhere) in not_files, in any order.
  virtual NameList ListPngEntries(const std::string& folder, std::vector<NotAFile>& not_files) = 0;

  // Throws FileError when the file is missing or not a readable PNG.
  virtual PngSize ReadPngSize(const std::string& path) = 0;

  // The file read whole and checked as FolderPictures::ReadPicture says. Unless overridden, only
  // the header is read.
  virtual PngLayout ReadPicture(const std::string& path, PictureCheck check);

  // The pictures of folder, to read many of them. Each is read as ReadPngSize reads its full
  // path, unless the file system can do better.
  virtual std::unique_ptr<FolderPictures> OpenPictures(const std::string& folder);

  // True when several threads may read pictures at once, each through its own OpenPictures.
  virtual bool ReadsFromSeveralThreads() const { return false; }
};

// The real file system of this platform.
class DiskFolderAccess : public PartFolderAccess {
 public:
  NameList ListPngEntries(const std::string& folder, std::vector<NotAFile>& not_files) override;
  PngSize ReadPngSize(const std::string& path) override;
  PngLayout ReadPicture(const std::string& path, PictureCheck check) override;
  std::unique_ptr<FolderPictures> OpenPictures(const std::string& folder) override;
  bool ReadsFromSeveralThreads() const override { return true; }
};

// True when name ends in ".png", compared without regard to ASCII case.
bool HasPngExtension(std::string_view name);

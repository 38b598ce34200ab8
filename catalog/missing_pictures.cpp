#include "catalog/missing_pictures.h"

#include <filesystem>
#include <system_error>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "catalog/part_folder.h"

MissingPictures WhyNoPictures(const std::string& folder_text) {
  std::error_code error;
  const std::filesystem::path folder = FileSystemPath(folder_text);
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) return {MissingPictures::Kind::kNoSuchFolder, ""};
  if (!std::filesystem::is_directory(status)) return {MissingPictures::Kind::kNotAFolder, ""};
  DiskFolderAccess disk;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (!entry.is_directory(ignored)) continue;
    std::string sub = Utf8OfPath(entry.path());
    try {
      if (!disk.ListPngNames(sub).empty()) return {MissingPictures::Kind::kNoPictures, sub};
    } catch (const FileError&) {
      // An unreadable subfolder is no hint.
    }
  }
  return {MissingPictures::Kind::kNoPictures, ""};
}

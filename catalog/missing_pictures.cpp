/*
 * Explains why a folder text gave no pictures. A status check tells a missing folder from a file.
 * For a real folder, kind keeps its default kNoPictures, the PNG-named entries that are no files
 * are gathered and sorted by name, and the direct subfolders are searched for the first one that
 * lists PNG names.
 */
#include "catalog/missing_pictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "catalog/part_folder.h"

MissingPictures WhyNoPictures(const std::string& folder_text) {
  std::error_code error;
  const std::filesystem::path folder = FileSystemPath(folder_text);
  // Any error leaves a status that exists() rejects, so an unreachable path is also reported as
  // kNoSuchFolder.
  const auto status = std::filesystem::status(folder, error);
  MissingPictures missing;
  if (!std::filesystem::exists(status)) {
    missing.kind = MissingPictures::Kind::kNoSuchFolder;
    return missing;
  }
  if (!std::filesystem::is_directory(status)) {
    missing.kind = MissingPictures::Kind::kNotAFolder;
    return missing;
  }
  DiskFolderAccess disk;
  try {
    disk.ListPngEntries(folder_text, missing.not_files);
  } catch (const FileError&) {
    // A folder that cannot be listed names no entry.
  }
  std::sort(missing.not_files.begin(), missing.not_files.end(),
            [](const NotAFile& a, const NotAFile& b) { return a.name < b.name; });
  // An iterator error gives an empty range, leaving subfolder_with_pictures empty; the first
  // subfolder with a PNG name ends the search.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (!entry.is_directory(ignored)) continue;
    std::string sub = Utf8OfPath(entry.path());
    try {
      if (!disk.ListPngNames(sub).empty()) {
        missing.subfolder_with_pictures = std::move(sub);
        break;
      }
    } catch (const FileError&) {
      // An unreadable subfolder is no hint.
    }
  }
  return missing;
}

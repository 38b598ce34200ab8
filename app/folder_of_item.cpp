/*
 * Turns an item path into the folder it stands for. The result is absolute, lexically normalised
 * and has no trailing separator, and it moves up to the parent when the path names an existing
 * non-folder. A path that cannot be made absolute comes back unchanged.
 */
#include "app/folder_of_item.h"

#include <filesystem>
#include <system_error>

#include "base/platform_file.h"

#ifdef _WIN32
#include "base/windows_text.h"
#endif

namespace {

std::string Utf8Text(const std::filesystem::path& path) {
#ifdef _WIN32
  return WideToUtf8(path.wstring());
#else
  return path.string();
#endif
}

}  // namespace

std::string FolderOfItem(const std::string& item) {
  if (item.empty()) return item;
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(FileSystemPath(item), error);
  if (error) return item;
  folder = folder.lexically_normal();
  // "/a/b/" names the folder b; its filename part is empty, and parent_path drops the separator.
  if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
  // A failed lookup makes exists false, so a missing path stays as it is.
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    folder = folder.parent_path();
  }
  return Utf8Text(folder);
}

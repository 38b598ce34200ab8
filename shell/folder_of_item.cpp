#include "shell/folder_of_item.h"

#include <filesystem>
#include <system_error>

#include "base/folder_text.h"
#include "base/platform_file.h"
#include "import/import_target.h"

std::string FolderOfItem(const std::string& item) {
  if (item.empty()) return item;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(FileSystemPath(item), error);
  if (error) return item;
  std::string folder = RealFolderText(Utf8OfPath(absolute));
  const std::filesystem::file_status status =
      std::filesystem::status(FileSystemPath(folder), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    return Utf8OfPath(FileSystemPath(folder).parent_path());
  }
  return folder;
}

std::string PathTextOfItem(const std::string& item) {
  if (!NamesPainting(item)) return FolderOfItem(item);
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(FileSystemPath(item), error);
  return error ? item : Utf8OfPath(absolute.lexically_normal());
}

std::optional<std::string> FirstItem(const std::vector<std::string>& items) {
  if (items.empty() || items.front().empty()) return std::nullopt;
  return items.front();
}

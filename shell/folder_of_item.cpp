#include "shell/folder_of_item.h"

#include <filesystem>
#include <system_error>

#include "base/folder_text.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "import/import_target.h"
#include "song/song_file.h"

std::string FolderOfItem(const std::string& item) {
  if (item.empty()) return item;
  std::string folder = RealFolderText(AbsolutePathText(item));
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(FileSystemPath(folder), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    // The folder text up to its last separator: parent_path would lose a network path's root.
    const std::string_view name = LastPathComponent(folder);
    return RealFolderText(folder.substr(0, folder.size() - name.size()));
  }
  return folder;
}

std::string PathTextOfItem(const std::string& item) {
  if (!NamesPainting(item)) return FolderOfItem(item);
  // RealFolderText, not lexically_normal: that would fold the "\\" of a network path into one.
  return RealFolderText(AbsolutePathText(item));
}

std::string PathTextAsTyped(const std::string& text) {
  if (text.size() < 3 || text.front() != '"' || text.back() != '"') return text;
  std::error_code error;
  // Windows refuses a name with quotes; elsewhere a file may really be called so, and then it is
  // what the text names.
  if (std::filesystem::exists(std::filesystem::symlink_status(FileSystemPath(text), error))) {
    return text;
  }
  return text.substr(1, text.size() - 2);
}

std::optional<std::string> FirstItem(const std::vector<std::string>& items) {
  if (items.empty() || items.front().empty()) return std::nullopt;
  return items.front();
}

namespace {

bool NamesSongFile(const std::string& item) {
  if (item.empty() || !IsSongFileName(item)) return false;
  std::error_code error;
  return !std::filesystem::is_directory(FileSystemPath(item), error);
}

}  // namespace

HandedItems DroppedItems(const std::vector<std::string>& items) {
  HandedItems handed;
  std::vector<std::string> others;
  for (const std::string& item : items) {
    if (!handed.song && NamesSongFile(item)) {
      handed.song = item;
    } else {
      others.push_back(item);
    }
  }
  handed.item = FirstItem(others);
  return handed;
}

HandedItems CommandLineItems(const std::vector<std::string>& arguments) {
  HandedItems handed{FirstItem(arguments), std::nullopt};
  if (handed.item && arguments.size() > 1 && NamesSongFile(arguments[1])) {
    handed.song = arguments[1];
  }
  return handed;
}

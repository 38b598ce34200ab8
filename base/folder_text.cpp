#include "base/folder_text.h"

#include <filesystem>
#include <system_error>

#include "base/platform_file.h"
#include "base/platform_path.h"

namespace {

std::string DropTrailingSeparators(const std::string& text) {
  // ":" separates a drive on Windows but is never a trailing separator to drop: "C:\" must not
  // become "C:", which names the drive's current directory instead of its root.
  const auto is_trailing = [](char c) { return c != ':' && IsDirectorySeparator(c); };
  size_t end = text.size();
  while (end > 0 && is_trailing(text[end - 1])) --end;
  if (end == text.size()) return text;
  if (end == 0) return text.substr(0, 1);
  if (text[end - 1] == ':' && IsDirectorySeparator(':')) return text.substr(0, end + 1);
  return text.substr(0, end);
}

// True when the path's first component is "." or "..": its own name says nothing of the folder.
bool StartsAboveOrHere(const std::filesystem::path& path) {
  if (path.has_root_path() || path.empty()) return false;
  const std::filesystem::path first = *path.begin();
  return first == "." || first == "..";
}

}  // namespace

std::string RealFolderText(const std::string& text) {
  if (text.empty()) return text;
  std::filesystem::path path = FileSystemPath(text).lexically_normal();
  if (StartsAboveOrHere(path)) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) path = (current / path).lexically_normal();
  }
  return DropTrailingSeparators(Utf8OfPath(path));
}

#include "base/folder_text.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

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

// The length of a Windows root that std::filesystem does not keep whole, or 0: a network share
// "\\server\share" (the normalisation would fold its two leading separators into one), and every
// "\\?\" or "\\.\" path, which the system takes literally, so that all of it is the root.
size_t WindowsPrefixLength(const std::string& text) {
  if (!IsDirectorySeparator('\\') || text.size() < 2 || !IsDirectorySeparator(text[0]) ||
      !IsDirectorySeparator(text[1]) || text[0] == ':' || text[1] == ':') {
    return 0;
  }
  if (text.size() >= 4 && (text[2] == '?' || text[2] == '.') && text[3] == '\\') return text.size();
  // "\\server\share": the server, then the share, each up to the next separator.
  size_t end = 2;
  for (int piece = 0; piece < 2; ++piece) {
    while (end < text.size() && (text[end] == '\\' || text[end] == '/')) ++end;
    while (end < text.size() && text[end] != '\\' && text[end] != '/') ++end;
  }
  return end;
}

// A path below a root, with "." and ".." resolved: ".." never climbs above the root.
std::string BelowRoot(const std::string& root, std::string_view rest) {
  std::vector<std::string_view> kept;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view piece = rest.substr(start, end - start);
    if (piece == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (!piece.empty() && piece != ".") {
      kept.push_back(piece);
    }
    start = end + 1;
  }
  std::string path = root;
  for (const std::string_view piece : kept) {
    path += PreferredSeparator();
    path += piece;
  }
  return path;
}

}  // namespace

std::string RealFolderText(const std::string& text) {
  if (text.empty()) return text;
  if (const size_t prefix = WindowsPrefixLength(text); prefix > 0) {
    std::string root = text.substr(0, prefix);
    if (prefix == text.size()) return DropTrailingSeparators(root);
    for (char& c : root) {
      if (c == '/') c = '\\';
    }
    return BelowRoot(root, std::string_view(text).substr(prefix));
  }
  std::filesystem::path path = FileSystemPath(text).lexically_normal();
  if (StartsAboveOrHere(path)) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) path = (current / path).lexically_normal();
  }
  return DropTrailingSeparators(Utf8OfPath(path));
}

std::string AbsolutePathText(const std::string& text) {
  if (WindowsPrefixLength(text) > 0) return text;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(FileSystemPath(text), error);
  return error ? text : Utf8OfPath(absolute);
}

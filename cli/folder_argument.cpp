#include "cli/folder_argument.h"

#include "base/platform_path.h"

std::string FolderTextOf(const std::string& argument) {
  // ":" separates a drive on Windows but is never a trailing separator to drop: "C:\" must not
  // become "C:", which names the drive's current directory instead of its root.
  const auto is_trailing = [](char c) { return c != ':' && IsDirectorySeparator(c); };
  size_t end = argument.size();
  while (end > 0 && is_trailing(argument[end - 1])) --end;
  if (end == argument.size()) return argument;
  if (end == 0) return argument.substr(0, 1);
  if (argument[end - 1] == ':' && IsDirectorySeparator(':')) return argument.substr(0, end + 1);
  return argument.substr(0, end);
}

#include "base/platform_path.h"

char PreferredSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string_view LastPathComponent(std::string_view path) {
  // Separators are ASCII, and in UTF-8 an ASCII byte never occurs inside a multi-byte character.
  for (size_t i = path.size(); i > 0; --i) {
    if (IsDirectorySeparator(path[i - 1])) return path.substr(i);
  }
  return path;
}

std::string JoinFolderEntry(std::string_view folder, std::string_view name) {
  std::string full(folder);
  full += PreferredSeparator();
  full += name;
  return full;
}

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
#ifdef _WIN32
  const size_t separator = path.find_last_of("\\/:");
#else
  const size_t separator = path.rfind('/');
#endif
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string JoinFolderEntry(std::string_view folder, std::string_view name) {
  std::string full(folder);
  full += PreferredSeparator();
  full += name;
  return full;
}

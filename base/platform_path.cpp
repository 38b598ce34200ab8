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
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
#else
  // Forward with find (a memchr), not backward byte by byte: most paths here are bare file names
  // without any separator, and the scan and the writer ask this for every name.
  size_t start = 0;
  for (size_t at = path.find('/'); at != std::string_view::npos; at = path.find('/', start)) {
    start = at + 1;
  }
  return path.substr(start);
#endif
}

std::string JoinFolderEntry(std::string_view folder, std::string_view name) {
  std::string full(folder);
  full += PreferredSeparator();
  full += name;
  return full;
}

#pragma once

#include <string>
#include <string_view>

// The one place that knows which characters separate directories on this platform:
// "/" on POSIX (where "\" and ":" are ordinary file-name characters); "\", "/" and ":" on Windows.
inline bool IsDirectorySeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

// The part of a path after its last directory separator; empty when the path ends with one.
std::string_view LastPathComponent(std::string_view path);

// The full path of an entry of a folder given as the user typed it.
std::string JoinFolderEntry(std::string_view folder, std::string_view name);

// The character that JoinFolderEntry puts between a folder and an entry.
char PreferredSeparator();

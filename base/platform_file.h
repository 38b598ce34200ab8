#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A UTF-8 path as the file system takes it: the bytes themselves on POSIX, UTF-16 on Windows.
// Opening a stream with the std::string itself would use the ANSI code page on Windows, where
// Japanese names survive only when that page is 932.
std::filesystem::path FileSystemPath(const std::string& utf8_path);

// The UTF-8 text of a path, the reverse of FileSystemPath.
std::string Utf8OfPath(const std::filesystem::path& path);

// The whole content of the regular file at the UTF-8 path. Throws FileError with the path and the
// system's reason when it cannot be read; a folder, a device or a pipe is "not a regular file".
std::string ReadFileContent(const std::string& utf8_path);

#include "base/platform_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/file_error.h"

#ifdef _WIN32
#include "base/windows_text.h"
#endif

std::filesystem::path FileSystemPath(const std::string& utf8_path) {
#ifdef _WIN32
  return std::filesystem::path(Utf8ToWide(utf8_path));
#else
  return std::filesystem::path(utf8_path);
#endif
}

std::string Utf8OfPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return WideToUtf8(path.wstring());  // keeps an unpaired surrogate visible to the name check
#else
  return path.string();
#endif
}

std::string ReadFileContent(const std::string& utf8_path) {
  const std::filesystem::path path = FileSystemPath(utf8_path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw FileError(utf8_path, error ? error.message() : "not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(utf8_path, std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw FileError(utf8_path, "read error");
  return std::move(bytes).str();
}

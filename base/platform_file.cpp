#include "base/platform_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/file_error.h"
#include "base/system_reason.h"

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
    throw FileError(utf8_path, error ? SystemReason(error) : MadeText("not a regular file"));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(utf8_path, SystemReason(errno));
  // Read in one piece when the size is known, so that a large document is not copied while
  // a buffer grows; the loop takes whatever a file that changes meanwhile still holds.
  std::string bytes;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error) bytes.reserve(static_cast<size_t>(size));
  std::array<char, 65536> chunk{};
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) throw FileError(utf8_path, MadeText("read error"));
  return bytes;
}

#include "base/platform_file.h"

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
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

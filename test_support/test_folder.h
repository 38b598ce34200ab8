#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/platform_path.h"

// The bytes of a complete, viewable PNG of the given size (fully transparent RGBA).
std::string MakePngBytes(uint32_t width, uint32_t height);
// The same with the given unpacked image data (a filter byte and width x 4 bytes each row),
// packed at zlib's fastest level.
std::string MakePngBytesOf(uint32_t width, uint32_t height, const std::string& raw);

// Only the signature and the IHDR chunk, for sizes too large to build as pixels.
std::string MakePngHeaderBytes(uint32_t width, uint32_t height);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
// The names of everything in a folder, as UTF-8.
std::set<std::string> ListFolder(const std::string& path);

// A character folder in a fresh temporary directory, removed with everything in it when the
// object goes away. path() is the folder ("/tmp/lqx-test-XXXXXX/chara"), parent() holds it.
class TempFolder {
 public:
  explicit TempFolder(std::string_view leaf = "chara");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  const std::string& parent() const { return parent_; }
  // Joined as the program joins a folder and an entry ("\\" on Windows), so that paths in
  // errors compare equal.
  std::string File(std::string_view name) const { return JoinFolderEntry(path_, name); }

  void AddPng(std::string_view name, uint32_t width, uint32_t height) const;
  void AddFile(std::string_view name, std::string_view bytes = "") const;

 private:
  std::string parent_;
  std::string path_;
};

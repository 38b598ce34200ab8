#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "catalog/part_folder.h"

// A folder given as a list of names, for the rules that depend on names and sizes alone. A
// picture's size is looked up by its file name: a broken one gives its reason, then its size, or
// its bytes read as a PNG file's; one without any has default_size, or is "not a PNG file" when
// there is none.
class FakeFolder : public PartFolderAccess {
 public:
  FakeFolder() = default;
  explicit FakeFolder(std::vector<std::string> names_in,
                      std::optional<PngSize> default_size_in = std::nullopt)
      : names(std::move(names_in)), default_size(default_size_in) {}

  std::vector<std::string> names;
  std::map<std::string, PngSize> sizes;       // by file name
  std::map<std::string, std::string> broken;  // by file name: why it cannot be read
  std::optional<PngSize> default_size;
  std::map<std::string, std::string> contents;  // by file name: bytes read as a PNG file's
  std::vector<std::string> opened;              // the full paths read, in order

  std::vector<NotAFile> not_files;  // listed beside the names

  NameList ListPngEntries(const std::string&, std::vector<NotAFile>& not_files_out) override {
    not_files_out = not_files;
    return NameList(names);
  }

  PngSize ReadPngSize(const std::string& path) override {
    opened.push_back(path);
    const std::string name(LastPathComponent(path));
    if (const auto it = broken.find(name); it != broken.end()) throw FileError(path, it->second);
    if (const auto it = sizes.find(name); it != sizes.end()) return it->second;
    if (const auto it = contents.find(name); it != contents.end()) {
      const std::string& bytes = it->second;
      return ParsePngHeader(reinterpret_cast<const unsigned char*>(bytes.data()),
                            std::min(bytes.size(), kPngHeaderBytes), path);
    }
    if (default_size) return *default_size;
    throw FileError(path, "not a PNG file");
  }
};

#include "preview/document_pictures.h"

#include <cstdint>
#include <functional>

#include "document/xml_reader.h"

namespace {

// The distinct paths in the order they were first added. An open-addressed table of indices
// into the list: one hash and no allocation a path, where a node-based set would allocate every
// entry and free it again, which at 100,000 pictures costs as much as reading the document.
class DistinctPaths {
 public:
  explicit DistinctPaths(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, kEmpty);
  }

  void Add(const std::string& path) {
    const size_t hash = std::hash<std::string_view>{}(path);
    for (size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == kEmpty) {
        slots_[at] = pictures_.size();
        pictures_.push_back({path});
        hashes_.push_back(hash);
        break;
      }
      if (pictures_[slots_[at]].path == path) return;
    }
    if (2 * pictures_.size() > slots_.size()) Grow();
  }

  std::vector<DocumentPicture> Take() { return std::move(pictures_); }

 private:
  static constexpr size_t kEmpty = SIZE_MAX;

  void Grow() {
    slots_.assign(2 * slots_.size(), kEmpty);
    for (size_t i = 0; i < pictures_.size(); ++i) {
      size_t at = hashes_[i] & (slots_.size() - 1);
      while (slots_[at] != kEmpty) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = i;
    }
  }

  std::vector<size_t> slots_;
  std::vector<DocumentPicture> pictures_;
  std::vector<size_t> hashes_;  // of each picture's path, to grow without hashing again
};

}  // namespace

std::vector<DocumentPicture> FindPicturePaths(std::string_view document, std::string& error) {
  // Sized for about one picture in every 100 bytes of a document, so that it seldom grows.
  DistinctPaths paths(document.size() / 100);
  const auto add = [&](const std::string* path) {
    if (path != nullptr && !path->empty()) paths.Add(*path);
  };
  error = ReadXmlStartTags(document, [&](const XmlStartTag& tag) {
    if (tag.name == "Image") add(tag.Find("path"));
    if (tag.name == "Trigger") add(tag.Find("preview"));
  });
  if (!error.empty()) return {};
  return paths.Take();
}

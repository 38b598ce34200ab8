#include "preview/document_pictures.h"

#include <unordered_map>

#include "document/xml_reader.h"

std::vector<DocumentPicture> FindPicturePaths(std::string_view document, std::string& error) {
  std::vector<DocumentPicture> pictures;
  // Index by path so that a document of 100,000 pictures is listed in linear time.
  std::unordered_map<std::string, size_t> index_of_path;
  const auto add = [&](const std::string* path, const std::string* name, const char* what) {
    if (path == nullptr || path->empty()) return;
    const auto [found, added] = index_of_path.try_emplace(*path, pictures.size());
    if (added) pictures.push_back({*path, {}});
    pictures[found->second].users.push_back(what + (name == nullptr ? std::string() : *name));
  };
  error = ReadXmlStartTags(document, [&](const XmlStartTag& tag) {
    if (tag.name == "Image") add(tag.Find("path"), tag.Find("name"), "Image ");
    if (tag.name == "Trigger") add(tag.Find("preview"), tag.Find("name"), "the preview of ");
  });
  if (!error.empty()) pictures.clear();
  return pictures;
}

std::optional<std::string> WhyPictureIsOutside(std::string_view path) {
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  if (!path.empty() && is_separator(path.front())) {
    return "an absolute path; the page shows only pictures in the document's folder or below it";
  }
  const std::string_view first = path.substr(0, path.find_first_of("/\\"));
  if (first.find(':') != std::string_view::npos) {
    return "not a path relative to the document; the page shows only pictures in the document's "
           "folder or below it";
  }
  // Walks the pieces: "." stays, ".." climbs one folder, anything else descends one.
  size_t depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view piece = path.substr(start, end - start);
    if (piece == "..") {
      if (depth == 0) {
        return "leaves the document's folder; the page shows only pictures in it or below it";
      }
      --depth;
    } else if (!piece.empty() && piece != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return std::nullopt;
}

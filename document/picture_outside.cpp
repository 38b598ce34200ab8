/*
 * Checks a picture path taken from a document and returns a message id when the path is absolute,
 * carries a colon in its first piece, or climbs above the document's folder.
 */
#include "document/picture_outside.h"

#include "base/made_text.h"

std::optional<std::string> WhyPictureIsOutside(std::string_view path) {
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  if (!path.empty() && is_separator(path.front())) {
    return CatalogueId(
        "{path}: an absolute path; the page shows only pictures in the document's folder or "
        "below it");
  }
  // The first piece runs to the first separator of either kind, so "C:/x" and "file:x" are caught
  // while "a/b:c" passes.
  const std::string_view first = path.substr(0, path.find_first_of("/\\"));
  if (first.find(':') != std::string_view::npos) {
    return CatalogueId(
        "{path}: not a path relative to the document; the page shows only pictures in the "
        "document's folder or below it");
  }
  // Walks the pieces: "." stays, ".." climbs one folder, anything else descends one.
  size_t depth = 0;
  size_t start = 0;
  // The <= bound also visits the piece after the last separator; "a/../.." goes to depth 1, then
  // 0, then fails. Empty pieces from "a//b" leave depth unchanged.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view piece = path.substr(start, end - start);
    if (piece == "..") {
      if (depth == 0) {
        return CatalogueId(
            "{path}: leaves the document's folder; the page shows only pictures in it or below "
            "it");
      }
      --depth;
    } else if (!piece.empty() && piece != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return std::nullopt;
}

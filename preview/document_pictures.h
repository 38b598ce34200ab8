#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pictures a lip-sync document names, as the preview page loads, embeds and reports them.

struct DocumentPicture {
  std::string path;  // as the document writes it, relative to the document's folder
  // Who names it, in document order: "Image NAME", "the preview of NAME".
  std::vector<std::string> users;
};

// The distinct paths of the document's Image entries and Trigger previews, in document order,
// each with who names it. Empty when the document cannot be read; error then says why. The
// page writer, its embedding and the page's script all take this one list.
std::vector<DocumentPicture> FindPicturePaths(std::string_view document, std::string& error);

// Why the page must not load the picture at path, or nothing when path stays inside the folder
// that holds the document: an absolute path ("/x", "\x", "//host", "\\host"), a drive or a scheme
// ("C:", "file:") in its first piece, or ".." that climbs above the folder (on either separator).
// A document edited by hand must not make the page show or carry files from elsewhere.
std::optional<std::string> WhyPictureIsOutside(std::string_view path);

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pictures a lip-sync document names, as the preview page loads, embeds and reports them.

struct DocumentPicture {
  std::string path;  // as the document writes it, relative to the document's folder
};

// The distinct paths of the document's Image entries (path) and Trigger previews (preview), in
// document order. Empty when the document cannot be read; error then says why. The page writer,
// its embedding and the page's script all take this one list; the page finds who names a
// picture (pictureUsers in lqx_model.js) only for one that fails to load.
std::vector<DocumentPicture> FindPicturePaths(std::string_view document, std::string& error);

// Why the page must not load the picture at path, as the msgid that says so ("{path}: ..."), or
// nothing when path stays inside the folder that holds the document: an absolute path ("/x", "\x",
// "//host", "\\host"), a drive or a scheme
// ("C:", "file:") in its first piece, or ".." that climbs above the folder (on either separator).
// A document edited by hand must not make the page show or carry files from elsewhere.
std::optional<std::string> WhyPictureIsOutside(std::string_view path);

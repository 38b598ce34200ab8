#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/picture_outside.h"

// The pictures a lip-sync document names, as the preview page loads, embeds and reports them.

struct DocumentPicture {
  std::string path;  // as the document writes it, relative to the document's folder
};

// The distinct paths of the document's Image entries (path) and Trigger previews (preview), in
// document order. Empty when the document cannot be read; error then says why. The page writer,
// its embedding and the page's script all take this one list; the page finds who names a
// picture (pictureUsers in lqx_model.js) only for one that fails to load.
std::vector<DocumentPicture> FindPicturePaths(std::string_view document, std::string& error);

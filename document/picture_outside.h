#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why a picture the document names at path must not be read, as the msgid that says so
// ("{path}: ..."), or nothing when path stays inside the folder that holds the document: an
// absolute path ("/x", "\x", "//host", "\\host"), a drive or a scheme ("C:", "file:") in its
// first piece, or ".." that climbs above the folder (on either separator). A document edited by
// hand must not make the preview page or a clip show or carry files from elsewhere.
std::optional<std::string> WhyPictureIsOutside(std::string_view path);

#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The shell's folder browser, modal over owner: prompt is the instruction line above the tree,
// only file-system folders can be confirmed, and start_folder is preselected when it names an
// existing folder. The chosen folder's full path (UTF-8, no final "\" except on a drive root),
// or nothing when the user cancels.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& prompt,
                                           const std::string& start_folder);

#pragma once

#include <string>

// The folder text of a FOLDER argument: trailing directory separators are dropped, because a
// shell completes a folder name with one and "chara/" must give chara.lqx beside the folder, not
// a file named ".lqx" inside it. A root ("/", or "C:\" on Windows) keeps its separator.
std::string FolderTextOf(const std::string& argument);

#pragma once

#include <string>

// The folder a text names, written so that its last component is the folder's real name: final
// separators are dropped (a root such as "/" or "C:\" keeps its own), "." and ".." components are
// resolved, and a text that names the current directory or one above it ("." or "../..") becomes
// the absolute path. So "chara/", "chara/." and "." inside chara all give a document chara.lqx
// beside the folder, titled chara, instead of ".lqx" inside it. An empty text stays empty.
std::string RealFolderText(const std::string& text);

// The path text made absolute against the current directory, or as it is when that fails. A
// network path or a "\\?\" path on Windows is absolute already (std::filesystem would put the
// current drive before it).
std::string AbsolutePathText(const std::string& text);

#pragma once

#include <string>
#include <vector>

#include "cli/folder_facts.h"

// For each of the folder's PNG names, in scan order, the roles the document gives the file:
// "base", "eye frame open", "mouth shape a", "preview of the blink", "variation preview
// brow/angry", "variation layer brow/angry" and so on. An empty list for a file nothing uses.
std::vector<std::vector<std::string>> FileRoles(const FolderFacts& facts);

// The file name of a relative image path of the folder's catalogue ("chara/eye_open.png").
std::string FileNameOf(const TPartCatalog& catalog, const std::string& relative_path);

// The layer file a variation preview refers to: "brow_angry_p.png" -> "brow_angry.png".
std::string VariationLayerName(const std::string& preview_path);

// The variation a preview picture selects, as "group/state".
std::string VariationOf(const std::string& preview_path);

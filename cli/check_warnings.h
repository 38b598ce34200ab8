#pragma once

#include <string>
#include <vector>

#include "cli/folder_facts.h"

// What a user should look at in a folder, one line each, most file-specific first: files nothing
// uses (with the closest reason), incomplete blink sets, previews of dropped blinks, variations
// without a layer file, group words that differ only in letter case, files competing for one
// slot, a missing base image, missing mouth shapes, images whose size differs from the base, files
// that cannot be read and names that cannot go into the document. roles is FileRoles(facts).
std::vector<std::string> CheckWarnings(const FolderFacts& facts,
                                       const std::vector<std::vector<std::string>>& roles);

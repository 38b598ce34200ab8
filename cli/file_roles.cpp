/*
 * Finds, for each PNG name of a scanned folder, the roles the catalogue gives that file. FileRoles
 * first indexes the names. It then walks the catalogue slots and the trigger previews, turns each
 * catalogue path into a file name, and adds the role once to the list of the matching name. Paths
 * that name no scanned file are skipped.
 */
#include "cli/file_roles.h"

#include <algorithm>
#include <unordered_map>

#include "catalog/part_name.h"
#include "cli/catalog_slots.h"

std::string FileNameOf(const TPartCatalog& catalog, const std::string& relative_path) {
  // Catalogue paths begin with the title and one separator: Title "chara" and "chara/eye_open.png"
  // give substr(6), which is "eye_open.png". std::min keeps a path shorter than that prefix from
  // throwing.
  return relative_path.substr(std::min(relative_path.size(), catalog.Title.size() + 1));
}

std::string VariationLayerName(const std::string& preview_path) {
  const PartPieces pieces = SplitPartName(preview_path);
  return std::string(pieces.first) + "_" + std::string(pieces.second) + ".png";
}

std::string VariationOf(const std::string& preview_path) {
  const PartPieces pieces = SplitPartName(preview_path);
  return std::string(pieces.first) + "/" + std::string(pieces.second);
}

std::vector<std::vector<std::string>> FileRoles(const FolderFacts& facts) {
  const TPartCatalog& catalog = facts.catalog;
  std::unordered_map<std::string, size_t> index_of;
  // emplace keeps the first index when a name appears twice.
  for (size_t i = 0; i < facts.names.size(); ++i) index_of.emplace(facts.names[i], i);

  std::vector<std::vector<std::string>> roles(facts.names.size());
  const auto add = [&](const std::string& name, std::string role) {
    const auto it = index_of.find(name);
    if (it == index_of.end()) return;
    std::vector<std::string>& list = roles[it->second];
    // A file named by several slots still lists each role once.
    if (std::find(list.begin(), list.end(), role) == list.end()) list.push_back(std::move(role));
  };

  for (const CatalogSlot& slot : CatalogSlots()) {
    const std::string& path = catalog.*slot.field;
    if (path.empty()) continue;
    // A slot that depends on a group is skipped while that group's field is empty.
    if (slot.needs_group != nullptr && (catalog.*slot.needs_group).empty()) continue;
    add(FileNameOf(catalog, path), std::string(slot.role));
  }
  // All preview roles are added before any layer roles, which fixes their order when one file is
  // both.
  for (const std::string& preview : catalog.TriggerImages) {
    add(FileNameOf(catalog, preview), "variation preview " + VariationOf(preview));
  }
  for (const std::string& preview : catalog.TriggerImages) {
    add(VariationLayerName(preview), "variation layer " + VariationOf(preview));
  }
  return roles;
}

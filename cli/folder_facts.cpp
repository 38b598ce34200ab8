#include "cli/folder_facts.h"

#include "base/file_error.h"
#include "base/platform_path.h"
#include "cli/catalog_slots.h"

namespace {

std::vector<std::string> SlotValues(const TPartCatalog& catalog) {
  std::vector<std::string> values;
  for (const CatalogSlot& slot : CatalogSlots()) values.push_back(catalog.*slot.field);
  return values;
}

size_t SlotIndexOf(std::string TPartCatalog::*field) {
  const auto slots = CatalogSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].field == field) return i;
  }
  return slots.size();
}

// Records which slots the entry just added selected: the slots it changed, leaving out those
// changed only because a slot they follow was filled (the aa and xo fall-backs, the shared
// closed eye). Only the slot texts are compared, so following a large folder stays linear.
void RecordClaims(const std::vector<std::string>& before, const std::vector<std::string>& after,
                  const std::string& name, std::vector<std::vector<std::string>>& claims) {
  const auto slots = CatalogSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (before[i] == after[i]) continue;
    if (slots[i].filled_along_with != nullptr) {
      const size_t leader = SlotIndexOf(slots[i].filled_along_with);
      if (before[leader] != after[leader]) continue;
    }
    claims[i].push_back(name);
  }
}

}  // namespace

FolderFacts GatherFolderFacts(const std::string& folder_text, PartFolderAccess& access) {
  FolderFacts facts;
  facts.folder_text = folder_text;
  facts.names = ListPartFolder(folder_text, access);
  facts.slot_claims.resize(CatalogSlots().size());
  if (facts.names.empty()) return facts;

  TPartCatalog& catalog = facts.catalog;
  catalog.Title = std::string(LastPathComponent(folder_text));
  for (const std::string& name : facts.names) {
    const std::vector<std::string> before = SlotValues(catalog);
    try {
      AddPartImage(catalog, folder_text, name, access);
    } catch (const FileError&) {
      // An unreadable base image; the size pass below reports it.
    }
    RecordClaims(before, SlotValues(catalog), name, facts.slot_claims);
  }
  facts.eye_preview_before_close = catalog.EyePreview;
  facts.dark_eye_preview_before_close = catalog.DarkEyePreview;
  CloseBlinkSets(catalog);

  for (const std::string& name : facts.names) {
    try {
      facts.sizes.emplace_back(access.ReadPngSize(JoinFolderEntry(folder_text, name)));
      facts.read_errors.emplace_back();
    } catch (const FileError& error) {
      facts.sizes.emplace_back();
      facts.read_errors.push_back(error.reason());
    }
  }
  return facts;
}

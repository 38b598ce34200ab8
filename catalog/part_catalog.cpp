#include "catalog/part_catalog.h"

#include <algorithm>

#include "base/platform_path.h"
#include "base/xml_text.h"
#include "catalog/composed_names.h"
#include "catalog/first_previews.h"
#include "catalog/name_order.h"
#include "catalog/part_role.h"

const std::string& TPartCatalog::GroupOf(FixedSet set) const {
  static const std::string kNoGroup;
  switch (set) {
    case FixedSet::kBlink:
      return EyeGroup;
    case FixedSet::kDarkBlink:
      return DarkEyeGroup;
    case FixedSet::kLipFlap:
      return MouthGroup;
    case FixedSet::kNone:
      break;
  }
  return kNoGroup;
}

bool TPartCatalog::Uses(Slot which) const {
  const SlotRow& row = RowOf(which);
  return !slot(which).empty() && (row.needs == FixedSet::kNone || !GroupOf(row.needs).empty());
}

namespace {

// Sorts the files of one folder into the catalogue, one at a time, and notes which file selected
// which slot.
class FolderScanner {
 public:
  FolderScanner(ScannedFolder& scanned, PartFolderAccess& access)
      : scanned_(scanned),
        catalog_(scanned.catalog),
        access_(access),
        first_previews_(scanned.names) {}

  // Sorts names[i] into the catalogue.
  void Add(uint32_t i) {
    const std::string_view name = scanned_.names[i];
    const PartRole role = RoleOfPartName(name);
    if (role.kind == PartRoleKind::kPreview && IsPreviewCopy(i, role.pieces)) return;
    // Most files of a large folder are variation layers, which the catalogue does not hold: their
    // path is made only where a slot or the preview list keeps it.
    if (!role.slot &&
        (role.kind == PartRoleKind::kLayer || role.kind == PartRoleKind::kOtherState)) {
      return;
    }
    const std::string path = RelativeImagePath(catalog_.Title, name);
    const PartPieces& p = role.pieces;
    switch (role.kind) {
      case PartRoleKind::kPreview:
        catalog_.TriggerImages.push_back(path);
        catalog_.Groups.Add(p.first);
        break;
      case PartRoleKind::kEyeState:
        catalog_.EyeGroup = p.first;
        catalog_.DarkEyeGroup = p.first;
        break;
      case PartRoleKind::kMouthState:
        catalog_.MouthGroup = p.first;
        catalog_.Groups.Add(catalog_.MouthGroup);
        break;
      case PartRoleKind::kLayer:
      case PartRoleKind::kOtherState:
        break;
    }
    if (role.slot) Fill(*role.slot, path, name);
  }

  // Drops the blink sets that lack a frame; a complete set's group word becomes a group.
  void CloseBlinkSets() {
    scanned_.eye_preview_before_close = catalog_.slot(Slot::kBlinkPreview);
    scanned_.dark_eye_preview_before_close = catalog_.slot(Slot::kDarkBlinkPreview);
    for (const FixedSet set : {FixedSet::kBlink, FixedSet::kDarkBlink}) {
      std::string& group = set == FixedSet::kBlink ? catalog_.EyeGroup : catalog_.DarkEyeGroup;
      bool complete = true;
      for (const SlotRow& row : SlotRows()) {
        if (row.needs == set && !row.preview && catalog_.slot(row.slot).empty()) complete = false;
      }
      if (complete) {
        catalog_.Groups.Add(group);
        continue;
      }
      group.clear();
      for (const SlotRow& row : SlotRows()) {
        if (row.needs == set && row.preview) catalog_.slot(row.slot).clear();
      }
    }
  }

 private:
  // True when a preview of the same group and state came first: one choice per variation, the
  // first in scan order is its preview. The group and state are the front of the name.
  bool IsPreviewCopy(uint32_t i, const PartPieces& pieces) {
    const std::string_view name = scanned_.names[i];
    const auto first = first_previews_.AddOrFind(
        i, static_cast<size_t>(pieces.second.data() + pieces.second.size() - name.data()));
    if (!first) return false;
    scanned_.preview_copies.push_back({std::string(name), std::string(scanned_.names[*first])});
    return true;
  }

  // The file takes the slot its name selects, and the slots that follow that one take it too.
  void Fill(Slot slot, const std::string& path, std::string_view name) {
    catalog_.slot(slot) = path;
    scanned_.slot_claims[SlotIndex(slot)].emplace_back(name);
    for (const SlotRow& other : SlotRows()) {
      if (other.along != slot || other.slot == slot) continue;
      std::string& along = catalog_.slot(other.slot);
      if (other.fill == SlotFill::kSharedWith || along.empty()) along = path;
    }
    if (slot == Slot::kBase) ReadBase(name);
  }

  void ReadBase(std::string_view name) {
    try {
      const PngSize size = access_.ReadPngSize(JoinFolderEntry(scanned_.folder_text, name));
      catalog_.ImageWidth = size.width;
      catalog_.ImageHeight = size.height;
      catalog_.SizeText =
          std::to_string(catalog_.ImageWidth) + "," + std::to_string(catalog_.ImageHeight);
    } catch (const FileError& error) {
      if (!scanned_.failure) scanned_.failure = error;
    }
  }

  ScannedFolder& scanned_;
  TPartCatalog& catalog_;
  PartFolderAccess& access_;
  FirstPreviews first_previews_;
};

}  // namespace

ScannedFolder ScanPartFolder(const std::string& folder_text, PartFolderAccess& access) {
  ScannedFolder scanned;
  scanned.folder_text = folder_text;
  // An empty text names no folder; it must not fall back to the current directory or the root.
  if (folder_text.empty()) return scanned;
  try {
    scanned.names = access.ListPngEntries(folder_text, scanned.not_files);
  } catch (const FileError& error) {
    scanned.failure = error;
    return scanned;
  }
  std::sort(scanned.not_files.begin(), scanned.not_files.end(),
            [](const NotAFile& a, const NotAFile& b) { return a.name < b.name; });
  if (scanned.names.empty()) return scanned;
  SortNamesInListingOrder(scanned.names);

  // A folder name that cannot go into the document is found before anything is read.
  scanned.catalog.Title = std::string(LastPathComponent(folder_text));
  if (auto reason = WhyNotDocumentText(scanned.catalog.Title)) {
    scanned.failure = FileError(folder_text, *reason);
  }
  FolderScanner scanner(scanned, access);
  for (uint32_t i = 0; i < scanned.names.size(); ++i) {
    // No slot or choice word holds a byte that cannot go into the document, so such a file can
    // only be a stray one (a name from another system's encoding): it is left out and warned of.
    if (WhyNotDocumentText(scanned.names[i])) {
      scanned.names_left_out.emplace_back(scanned.names[i]);
      continue;
    }
    scanner.Add(i);
  }
  scanner.CloseBlinkSets();
  return scanned;
}

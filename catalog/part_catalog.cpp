#include "catalog/part_catalog.h"

#include "base/platform_path.h"
#include "base/xml_text.h"
#include "catalog/catalog_slots.h"
#include "catalog/composed_names.h"
#include "catalog/name_order.h"
#include "catalog/part_role.h"

namespace {

// Sorts the files of one folder into the catalogue, one at a time, and notes which file selected
// which slot.
class FolderScanner {
 public:
  FolderScanner(ScannedFolder& scanned, PartFolderAccess& access)
      : scanned_(scanned), catalog_(scanned.catalog), access_(access) {
    scanned_.slot_claims.resize(CatalogSlots().size());
  }

  void Add(std::string_view name) {
    const PartRole role = RoleOfPartName(name);
    // Most files of a large folder are variation layers, which the catalogue does not hold: their
    // path is made only where a slot or the preview list keeps it.
    if (role.kind == PartRoleKind::kOtherLayer || role.kind == PartRoleKind::kOtherState) return;
    const std::string path = RelativeImagePath(catalog_.Title, name);
    const PartPieces& p = role.pieces;
    switch (role.kind) {
      case PartRoleKind::kPreview:
        catalog_.TriggerImages.push_back(path);
        catalog_.Groups.Add(p.first);
        if (role.also == PreviewAlso::kBlink) Claim(&TPartCatalog::EyePreview, path, name);
        if (role.also == PreviewAlso::kDarkBlink) Claim(&TPartCatalog::DarkEyePreview, path, name);
        if (role.also == PreviewAlso::kLipFlap) Claim(&TPartCatalog::MouthPreview, path, name);
        break;
      case PartRoleKind::kEyeFrame:
      case PartRoleKind::kEyeOther:
        if (role.kind == PartRoleKind::kEyeFrame) AddEyeFrame(role.frame, path, name);
        catalog_.EyeGroup = p.first;
        catalog_.DarkEyeGroup = p.first;
        break;
      case PartRoleKind::kMouthShape:
      case PartRoleKind::kMouthOther:
        if (role.kind == PartRoleKind::kMouthShape) AddMouthShape(role.shape, path, name);
        catalog_.MouthGroup = p.first;
        catalog_.Groups.Add(catalog_.MouthGroup);
        break;
      case PartRoleKind::kBase:
        Claim(&TPartCatalog::BaseImage, path, name);
        ReadBase(name);
        break;
      case PartRoleKind::kFore:
        Claim(&TPartCatalog::ForeImage, path, name);
        break;
      case PartRoleKind::kOtherLayer:
      case PartRoleKind::kOtherState:
        break;
    }
  }

  // Drops the blink sets that lack a frame; a complete set's group word becomes a group.
  void CloseBlinkSets() {
    scanned_.eye_preview_before_close = catalog_.EyePreview;
    scanned_.dark_eye_preview_before_close = catalog_.DarkEyePreview;
    if (catalog_.EyeOpen.empty() || catalog_.EyeThin.empty() || catalog_.EyeClose.empty()) {
      catalog_.EyeGroup.clear();
      catalog_.EyePreview.clear();
    } else {
      catalog_.Groups.Add(catalog_.EyeGroup);
    }
    if (catalog_.DarkEyeOpen.empty() || catalog_.DarkEyeThin.empty() ||
        catalog_.DarkEyeClose.empty()) {
      catalog_.DarkEyeGroup.clear();
      catalog_.DarkEyePreview.clear();
    } else {
      catalog_.Groups.Add(catalog_.DarkEyeGroup);
    }
  }

 private:
  void Claim(std::string TPartCatalog::*field, const std::string& path, std::string_view name) {
    catalog_.*field = path;
    scanned_.slot_claims[CatalogSlotIndex(field)].emplace_back(name);
  }

  void AddEyeFrame(EyeFrame frame, const std::string& path, std::string_view name) {
    switch (frame) {
      case EyeFrame::kOpen:
        return Claim(&TPartCatalog::EyeOpen, path, name);
      case EyeFrame::kThin:
        return Claim(&TPartCatalog::EyeThin, path, name);
      case EyeFrame::kClose:
        catalog_.DarkEyeClose = path;  // the closed eye serves both blink sets
        return Claim(&TPartCatalog::EyeClose, path, name);
      case EyeFrame::kDarkOpen:
        return Claim(&TPartCatalog::DarkEyeOpen, path, name);
      case EyeFrame::kDarkThin:
        return Claim(&TPartCatalog::DarkEyeThin, path, name);
    }
  }

  void AddMouthShape(MouthShape shape, const std::string& path, std::string_view name) {
    using C = TPartCatalog;
    switch (shape) {
      case MouthShape::kA:
        if (catalog_.MouthAA.empty()) catalog_.MouthAA = path;  // until a real aa image comes
        return Claim(&C::MouthA, path, name);
      case MouthShape::kAA:
        return Claim(&C::MouthAA, path, name);
      case MouthShape::kI:
        return Claim(&C::MouthI, path, name);
      case MouthShape::kU:
        return Claim(&C::MouthU, path, name);
      case MouthShape::kE:
        return Claim(&C::MouthE, path, name);
      case MouthShape::kO:
        if (catalog_.MouthXO.empty()) catalog_.MouthXO = path;  // until a real xo image comes
        return Claim(&C::MouthO, path, name);
      case MouthShape::kXO:
        return Claim(&C::MouthXO, path, name);
      case MouthShape::kNN:
        return Claim(&C::MouthNN, path, name);
    }
  }

  void ReadBase(std::string_view name) {
    try {
      ReadBaseImageSize(catalog_, JoinFolderEntry(scanned_.folder_text, name), access_);
      catalog_.SizeText =
          std::to_string(catalog_.ImageWidth) + "," + std::to_string(catalog_.ImageHeight);
    } catch (const FileError& error) {
      if (!scanned_.failure) scanned_.failure = error;
    }
  }

  ScannedFolder& scanned_;
  TPartCatalog& catalog_;
  PartFolderAccess& access_;
};

void CheckDocumentText(ScannedFolder& scanned, std::string_view folder, std::string_view name,
                       std::string_view text) {
  if (scanned.failure) return;
  if (auto reason = WhyNotDocumentText(text)) {
    scanned.failure = FileError(name.empty() ? std::string(folder) : JoinFolderEntry(folder, name),
                                *reason);
  }
}

}  // namespace

NameList ListPartFolder(const std::string& folder_text, PartFolderAccess& access) {
  // An empty text names no folder; it must not fall back to the current directory or the root.
  if (folder_text.empty()) return {};
  NameList names = access.ListPngNames(folder_text);
  SortNamesInListingOrder(names);
  return names;
}

void ReadBaseImageSize(TPartCatalog& catalog, const std::string& full_path,
                       PartFolderAccess& access) {
  const PngSize size = access.ReadPngSize(full_path);
  catalog.ImageWidth = size.width;
  catalog.ImageHeight = size.height;
}

ScannedFolder ScanFolder(const std::string& folder_text, PartFolderAccess& access) {
  ScannedFolder scanned;
  scanned.folder_text = folder_text;
  scanned.names = ListPartFolder(folder_text, access);
  FolderScanner scanner(scanned, access);
  if (scanned.names.empty()) return scanned;

  // Names that cannot go into the document are found before anything is read.
  scanned.catalog.Title = std::string(LastPathComponent(folder_text));
  CheckDocumentText(scanned, folder_text, "", scanned.catalog.Title);
  for (const std::string_view name : scanned.names) CheckDocumentText(scanned, folder_text, name, name);
  for (const std::string_view name : scanned.names) scanner.Add(name);
  scanner.CloseBlinkSets();
  return scanned;
}

bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text,
                    PartFolderAccess& access) {
  // Built aside and handed over whole, so that a failed scan leaves no half-filled catalogue. The
  // size starts at 0 too: a folder without a base image must not inherit an earlier folder's size.
  ScannedFolder scanned = ScanFolder(folder_text, access);
  if (scanned.names.empty()) return false;
  if (scanned.failure) throw *scanned.failure;
  catalog = std::move(scanned.catalog);
  return true;
}

bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text) {
  DiskFolderAccess disk;
  return ScanPartFolder(catalog, folder_text, disk);
}

#include "catalog/part_catalog.h"

#include "base/file_error.h"
#include "base/xml_text.h"
#include "catalog/name_order.h"
#include "catalog/part_name.h"
#include "catalog/part_words.h"
#include "base/platform_path.h"

namespace {

using namespace part_words;

void AddPreviewImage(TPartCatalog& catalog, const PartPieces& pieces, const std::string& path) {
  catalog.TriggerImages.push_back(path);
  catalog.Groups.Add(pieces.first);
  if (IsWordOf(kEye, pieces.first) && IsWordOf(kOpen, pieces.second)) {
    catalog.EyePreview = path;
  } else if (IsWordOf(kEye, pieces.first) && IsWordOf(kDarkOpen, pieces.second)) {
    catalog.DarkEyePreview = path;
  } else if (IsWordOf(kMouth, pieces.first) && IsWordOf(kMouthPreview, pieces.second)) {
    catalog.MouthPreview = path;
  }
}

void AddEyeImage(TPartCatalog& catalog, const PartPieces& pieces, const std::string& path) {
  const std::string_view state = pieces.second;
  if (IsWordOf(kOpen, state)) {
    catalog.EyeOpen = path;
  } else if (IsWordOf(kThin, state)) {
    catalog.EyeThin = path;
  } else if (IsWordOf(kClose, state)) {
    catalog.EyeClose = path;
    catalog.DarkEyeClose = path;  // the closed eye serves both blink sets
  } else if (IsWordOf(kDarkOpen, state)) {
    catalog.DarkEyeOpen = path;
  } else if (IsWordOf(kDarkThin, state)) {
    catalog.DarkEyeThin = path;
  }
  catalog.EyeGroup = pieces.first;
  catalog.DarkEyeGroup = pieces.first;
}

void AddMouthImage(TPartCatalog& catalog, const PartPieces& pieces, const std::string& path) {
  const std::string_view state = pieces.second;
  if (IsWordOf(kMouthA, state)) {
    catalog.MouthA = path;
    if (catalog.MouthAA.empty()) catalog.MouthAA = path;  // until a real aa image comes
  } else if (IsWordOf(kMouthAA, state)) {
    catalog.MouthAA = path;
  } else if (IsWordOf(kMouthI, state)) {
    catalog.MouthI = path;
  } else if (IsWordOf(kMouthU, state)) {
    catalog.MouthU = path;
  } else if (IsWordOf(kMouthE, state)) {
    catalog.MouthE = path;
  } else if (IsWordOf(kMouthO, state)) {
    catalog.MouthO = path;
    if (catalog.MouthXO.empty()) catalog.MouthXO = path;  // until a real xo image comes
  } else if (IsWordOf(kMouthXO, state)) {
    catalog.MouthXO = path;
  } else if (IsWordOf(kMouthNN, state)) {
    catalog.MouthNN = path;
  }
  catalog.MouthGroup = pieces.first;
  catalog.Groups.Add(catalog.MouthGroup);
}

void CheckDocumentText(const std::string& path, std::string_view text) {
  if (auto reason = WhyNotDocumentText(text)) throw FileError(path, *reason);
}

}  // namespace

std::vector<std::string> ListPartFolder(const std::string& folder_text, PartFolderAccess& access) {
  // An empty text names no folder; it must not fall back to the current directory or the root.
  if (folder_text.empty()) return {};
  std::vector<std::string> names = access.ListPngNames(folder_text);
  SortNamesInListingOrder(names);
  return names;
}

void ReadBaseImageSize(TPartCatalog& catalog, const std::string& full_path,
                       PartFolderAccess& access) {
  const PngSize size = access.ReadPngSize(full_path);
  catalog.ImageWidth = size.width;
  catalog.ImageHeight = size.height;
}

void AddPartImage(TPartCatalog& catalog, const std::string& folder_text, const std::string& name,
                  PartFolderAccess& access) {
  const std::string path = catalog.Title + "/" + name;
  const PartPieces pieces = SplitPartName(name);
  if (pieces.count == 3) {
    AddPreviewImage(catalog, pieces, path);
  } else if (pieces.count == 2) {
    if (IsWordOf(kEye, pieces.first)) {
      AddEyeImage(catalog, pieces, path);
    } else if (IsWordOf(kMouth, pieces.first)) {
      AddMouthImage(catalog, pieces, path);
    }
  } else if (IsWordOf(kBase, pieces.first)) {
    catalog.BaseImage = path;
    ReadBaseImageSize(catalog, JoinFolderEntry(folder_text, name), access);
    catalog.SizeText =
        std::to_string(catalog.ImageWidth) + "," + std::to_string(catalog.ImageHeight);
  } else if (IsWordOf(kFore, pieces.first)) {
    catalog.ForeImage = path;
  }
}

void CloseBlinkSets(TPartCatalog& catalog) {
  if (catalog.EyeOpen.empty() || catalog.EyeThin.empty() || catalog.EyeClose.empty()) {
    catalog.EyeGroup.clear();
    catalog.EyePreview.clear();
  } else {
    catalog.Groups.Add(catalog.EyeGroup);
  }
  if (catalog.DarkEyeOpen.empty() || catalog.DarkEyeThin.empty() || catalog.DarkEyeClose.empty()) {
    catalog.DarkEyeGroup.clear();
    catalog.DarkEyePreview.clear();
  } else {
    catalog.Groups.Add(catalog.DarkEyeGroup);
  }
}

bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text,
                    PartFolderAccess& access) {
  const std::vector<std::string> names = ListPartFolder(folder_text, access);
  if (names.empty()) return false;

  // Built aside and handed over whole, so that a failed scan leaves no half-filled catalogue. The
  // size starts at 0 too: a folder without a base image must not inherit an earlier folder's size.
  TPartCatalog scanned;
  scanned.Title = std::string(LastPathComponent(folder_text));
  CheckDocumentText(folder_text, scanned.Title);
  for (const std::string& name : names) {
    CheckDocumentText(JoinFolderEntry(folder_text, name), name);
  }
  for (const std::string& name : names) AddPartImage(scanned, folder_text, name, access);
  CloseBlinkSets(scanned);
  catalog = std::move(scanned);
  return true;
}

bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text) {
  DiskFolderAccess disk;
  return ScanPartFolder(catalog, folder_text, disk);
}

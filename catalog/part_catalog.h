#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "catalog/group_list.h"
#include "catalog/part_folder.h"

// The part images of one character folder, sorted into the slots their names select. Paths are
// relative image paths: Title + "/" + file name. An empty text is an empty slot.
struct TPartCatalog {
  std::string BaseImage;
  std::string ForeImage;
  std::string EyeGroup;  // empty unless the normal blink set is complete
  std::string EyePreview;
  std::string EyeOpen, EyeThin, EyeClose;
  std::string DarkEyeGroup;  // empty unless the dark blink set is complete
  std::string DarkEyePreview;
  std::string DarkEyeOpen, DarkEyeThin, DarkEyeClose;  // DarkEyeClose is always EyeClose
  std::string MouthPreview;
  std::string MouthGroup;
  std::string MouthA, MouthAA, MouthI, MouthU, MouthE, MouthO, MouthXO, MouthNN;
  std::vector<std::string> TriggerImages;  // every three-piece picture, in scan order
  GroupList Groups;                        // distinct group words, first spelling kept
  std::string Title;                       // the folder's own name
  std::string SizeText;                    // "width,height" of the base image, or empty
  int32_t ImageWidth = 0;
  int32_t ImageHeight = 0;

  bool operator==(const TPartCatalog&) const = default;
};

// One scan of a folder: the catalogue and what the scan saw on the way, which the diagnosis of
// the folder reads.
struct ScannedFolder {
  std::string folder_text;
  NameList names;  // the catalogued PNG names in scan order; empty when none
  TPartCatalog catalog;
  // For each slot of CatalogSlots(), the files that selected it, in scan order (a fall-back or
  // the shared closed eye is no selection of its own).
  std::vector<std::vector<std::string>> slot_claims;
  // The blink previews just before incomplete blink sets were dropped.
  std::string eye_preview_before_close;
  std::string dark_eye_preview_before_close;
  // The first base image that could not be read, or the first name that cannot go into the
  // document. The catalogue is complete apart from it, but no document may be written from it.
  std::optional<FileError> failure;
};

// Lists the folder and sorts every PNG into the catalogue. Throws FileError only when the folder
// cannot be listed.
ScannedFolder ScanFolder(const std::string& folder_text, PartFolderAccess& access);

// Fills the catalogue from the folder. Returns false, leaving the catalogue as it was, when the
// folder text is empty or the folder holds no catalogued PNG entry. Throws FileError, leaving the
// catalogue as it was, when the folder cannot be listed, a base image cannot be read or a name
// cannot go into the document.
bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text, PartFolderAccess& access);
bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text);

// The folder's catalogued PNG names in the order the scan meets them.
NameList ListPartFolder(const std::string& folder_text, PartFolderAccess& access);

// Stores the width and height of the PNG at full_path in ImageWidth and ImageHeight.
void ReadBaseImageSize(TPartCatalog& catalog, const std::string& full_path,
                       PartFolderAccess& access);

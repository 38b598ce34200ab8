#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The folder's catalogued PNG names in the order the scan meets them.
std::vector<std::string> ListPartFolder(const std::string& folder_text, PartFolderAccess& access);

// Fills the catalogue from the folder. Returns false, leaving the catalogue as it was, when the
// folder text is empty or the folder holds no catalogued PNG entry. Throws FileError, leaving the
// catalogue as it was, when a base image cannot be read or a name cannot go into the document.
bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text, PartFolderAccess& access);
bool ScanPartFolder(TPartCatalog& catalog, const std::string& folder_text);

// The steps of one scan, for callers that follow the scan entry by entry: sort one entry into the
// catalogue, then drop the incomplete blink sets once all entries are in.
void AddPartImage(TPartCatalog& catalog, const std::string& folder_text, const std::string& name,
                  PartFolderAccess& access);
void CloseBlinkSets(TPartCatalog& catalog);

// Stores the width and height of the PNG at full_path in ImageWidth and ImageHeight.
void ReadBaseImageSize(TPartCatalog& catalog, const std::string& full_path,
                       PartFolderAccess& access);

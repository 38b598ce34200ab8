#pragma once

#include <string>

#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"

// The scan in the form of a window that keeps one catalogue: fills catalog from the folder and
// returns true; returns false, leaving catalog as it was, when the folder holds no catalogued PNG
// entry; throws the scan's failure, leaving catalog as it was.
inline bool ScanIntoCatalog(TPartCatalog& catalog, const std::string& folder_text,
                            PartFolderAccess& access) {
  ScannedFolder scanned = ScanPartFolder(folder_text, access);
  if (scanned.failure) throw *scanned.failure;
  if (scanned.names.empty()) return false;
  catalog = std::move(scanned.catalog);
  return true;
}

inline bool ScanIntoCatalog(TPartCatalog& catalog, const std::string& folder_text) {
  DiskFolderAccess disk;
  return ScanIntoCatalog(catalog, folder_text, disk);
}

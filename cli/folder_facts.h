#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"

// What the scan of one folder does with each of its PNG files, gathered by following the scan
// entry by entry. The check report is written from this alone.
struct FolderFacts {
  std::string folder_text;
  std::vector<std::string> names;  // the PNG names in scan order; empty when none were found
  TPartCatalog catalog;            // as the whole scan leaves it
  // The blink previews just before incomplete blink sets were dropped.
  std::string eye_preview_before_close;
  std::string dark_eye_preview_before_close;
  // For each slot of CatalogSlots(), the files that selected it, in scan order.
  std::vector<std::vector<std::string>> slot_claims;
  // For each name: its size as its PNG header gives it, or why it cannot be read.
  std::vector<std::optional<PngSize>> sizes;
  std::vector<std::string> read_errors;
};

// Lists the folder and follows the scan over it. A base image that cannot be read does not stop
// the follow: it shows up in read_errors. Throws FileError when the folder cannot be listed.
FolderFacts GatherFolderFacts(const std::string& folder_text, PartFolderAccess& access);

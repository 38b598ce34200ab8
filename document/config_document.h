#pragma once

#include <string>

#include "catalog/part_catalog.h"

// What became of one save: saved, or the path and the reason (the system's error text).
struct SaveResult {
  bool saved = false;
  std::string path;
  std::string reason;
};

// The document path of a folder: the folder text followed directly by ".lqx".
std::string DocumentPathFor(const std::string& folder_text);

// The whole lip-sync configuration document of a filled catalogue, as the bytes to be saved.
std::string BuildConfigDocument(const TPartCatalog& catalog);

// Builds the document and saves it at document_path, replacing an existing file only with a
// complete new one.
SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path);

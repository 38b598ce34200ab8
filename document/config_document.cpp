// Placeholder until the document writer lands: the skeleton only.
#include "document/config_document.h"

#include <fstream>

std::string DocumentPathFor(const std::string& folder_text) { return folder_text + ".lqx"; }

std::string BuildConfigDocument(const TPartCatalog& catalog) {
  return "<SingerConfig><Title>" + catalog.Title + "</Title></SingerConfig>";
}

SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path) {
  std::ofstream file(document_path, std::ios::binary);
  file << BuildConfigDocument(catalog);
  file.close();
  if (!file) return {false, document_path, "cannot write"};
  return {true, document_path, ""};
}

#pragma once

#include <string>
#include <string_view>

#include "catalog/part_catalog.h"
#include "document/config_document.h"

// The document of a catalogue as one string, for comparing whole documents.
inline std::string BuildConfigDocument(const TPartCatalog& catalog) {
  std::string bytes;
  WriteConfigDocument(
      catalog,
      [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
      },
      "a string");
  return bytes;
}

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/name_index.h"
#include "catalog/part_catalog.h"
#include "diagnosis/file_uses.h"

// The size of every picture of the folder, by name index in scan order, and why the others
// cannot be read. Generating and the check report read the same sizes, so a picture that is
// broken or of another size is reported by both.
struct PictureSizes {
  std::vector<std::pair<size_t, PngSize>> of;
  std::map<size_t, std::string> read_errors;

  std::optional<PngSize> Of(size_t i) const;
};

PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       PartFolderAccess& access);

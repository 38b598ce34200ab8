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

// Which pictures the diagnosis opens to compare their size with the base image's. Opening every
// file of a large folder costs far more than the rest of a generate, so generating looks at the
// layers every state of the character draws (base, fore, eye frames, mouth shapes) and the check
// report at every picture.
enum class SizeCheck { kFixedLayers, kEveryPicture };

// The sizes of the pictures the size check looked at, by name index in scan order, and why the
// others it looked at cannot be read. Only those pictures take room: generating looks at a few.
struct PictureSizes {
  std::vector<std::pair<size_t, PngSize>> of;
  std::map<size_t, std::string> read_errors;

  std::optional<PngSize> Of(size_t i) const;
};

PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       const std::vector<FileUses>& uses, PartFolderAccess& access,
                       SizeCheck size_check);

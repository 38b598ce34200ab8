#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/made_text.h"
#include "base/name_index.h"
#include "catalog/part_catalog.h"
#include "diagnosis/file_uses.h"

// The size of every picture of the folder, by name index in scan order, and why the others
// cannot be read. Generating and the check report read the same sizes, so a picture that is
// broken or of another size is reported by both.
struct PictureSizes {
  std::vector<std::pair<uint32_t, PngSize>> of;  // twelve bytes a picture
  // Why a picture cannot be read: its header is broken (it has no size), or the file is damaged
  // after it (it keeps its size, but a player shows nothing there).
  std::map<size_t, MadeText> read_errors;

  std::optional<PngSize> Of(size_t i) const;
};

// Reads every picture whole, checked as far as check asks; the base image's size is the scan's.
// A large folder on a disk is read by two threads at once: reading a file is mostly waiting for
// the system.
PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       PartFolderAccess& access, PictureCheck check = PictureCheck::kChunks);

#include "diagnosis/picture_sizes.h"

#include <algorithm>
#include <memory>

#include "catalog/composed_names.h"

std::optional<PngSize> PictureSizes::Of(size_t i) const {
  const auto it = std::lower_bound(
      of.begin(), of.end(), i, [](const auto& entry, size_t index) { return entry.first < index; });
  if (it == of.end() || it->first != i) return std::nullopt;
  return it->second;
}

PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       PartFolderAccess& access) {
  PictureSizes sizes;
  sizes.of.reserve(scanned.names.size());
  // The scan has read the base image already.
  const TPartCatalog& catalog = scanned.catalog;
  std::optional<size_t> base;
  if (!catalog.SizeText.empty()) {
    base = names.Find(FileNameOfImagePath(catalog.Title, catalog.slot(Slot::kBase)));
  }
  const std::unique_ptr<FolderPictures> pictures = access.OpenPictures(scanned.folder_text);
  for (size_t i = 0; i < scanned.names.size(); ++i) {
    if (i == base) {
      sizes.of.emplace_back(i, PngSize{catalog.ImageWidth, catalog.ImageHeight});
      continue;
    }
    try {
      sizes.of.emplace_back(i, pictures->ReadPngSize(scanned.names[i]));
    } catch (const FileError& error) {
      sizes.read_errors.emplace(i, error.reason());
    }
  }
  return sizes;
}

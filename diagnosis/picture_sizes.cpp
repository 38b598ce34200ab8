#include "diagnosis/picture_sizes.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "catalog/composed_names.h"

namespace {

// From this many pictures on a second thread helps to read them.
constexpr size_t kPicturesForTwoReaders = 2048;
// The pictures a reader takes at a time.
constexpr size_t kBlock = 256;

// Reads blocks of pictures, taking the next one from next until none is left: each size into
// of[i], each reason a picture cannot be read or is damaged into the map returned. The base
// image keeps the size the scan read.
std::map<size_t, MadeText> ReadBlocks(const ScannedFolder& scanned, PartFolderAccess& access,
                                      std::optional<size_t> base, PictureCheck check,
                                      std::atomic<size_t>& next,
                                      std::vector<std::pair<uint32_t, PngSize>>& of) {
  std::map<size_t, MadeText> errors;
  const std::unique_ptr<FolderPictures> pictures = access.OpenPictures(scanned.folder_text);
  const size_t count = scanned.names.size();
  for (size_t begin = next.fetch_add(kBlock); begin < count; begin = next.fetch_add(kBlock)) {
    for (size_t i = begin; i < std::min(begin + kBlock, count); ++i) {
      try {
        PngLayout layout = pictures->ReadPicture(scanned.names[i], check);
        if (i != base) of[i].second = layout.size;
        if (!layout.damage.empty()) errors.emplace(i, std::move(layout.damage));
      } catch (const FileError& error) {
        errors.emplace(i, error.made_reason());
      }
    }
  }
  return errors;
}

}  // namespace

std::optional<PngSize> PictureSizes::Of(size_t i) const {
  const auto it = std::lower_bound(
      of.begin(), of.end(), i, [](const auto& entry, size_t index) { return entry.first < index; });
  if (it == of.end() || it->first != i) return std::nullopt;
  return it->second;
}

PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       PartFolderAccess& access, PictureCheck check) {
  const size_t count = scanned.names.size();
  PictureSizes sizes;
  // One entry a picture, each written by the thread that reads it; an entry still without a width
  // (no PNG has width 0) is a picture that could not be read, and goes at the end.
  sizes.of.resize(count);
  for (uint32_t i = 0; i < count; ++i) sizes.of[i].first = i;
  const TPartCatalog& catalog = scanned.catalog;
  std::optional<size_t> base;
  if (!catalog.SizeText.empty()) {
    base = names.Find(FileNameOfImagePath(catalog.Title, catalog.slot(Slot::kBase)));
    if (base) sizes.of[*base].second = PngSize{catalog.ImageWidth, catalog.ImageHeight};
  }

  std::atomic<size_t> next = 0;
  std::future<std::map<size_t, MadeText>> helper;
  if (count >= kPicturesForTwoReaders && access.ReadsFromSeveralThreads() &&
      std::thread::hardware_concurrency() > 1) {
    try {
      helper = std::async(std::launch::async,
                          [&] { return ReadBlocks(scanned, access, base, check, next, sizes.of); });
    } catch (const std::system_error&) {
      // No thread to be had: this one reads them all.
    }
  }
  sizes.read_errors = ReadBlocks(scanned, access, base, check, next, sizes.of);
  if (helper.valid()) sizes.read_errors.merge(helper.get());
  std::erase_if(sizes.of, [](const auto& entry) { return entry.second.width == 0; });
  return sizes;
}

#include "document/variations.h"

#include <algorithm>
#include <string>

#include "catalog/part_name.h"
#include "document/document_elements.h"
#include "document/document_texts.h"
#include "document/image_entries.h"

namespace {

bool IsDefaultTrigger(const TPartCatalog& catalog, const Variation& variation) {
  const auto& words = document_texts::DefaultStateWords;
  return std::find(std::begin(words), std::end(words), variation.state) != std::end(words) &&
         variation.group != catalog.EyeGroup && variation.group != catalog.DarkEyeGroup &&
         variation.group != catalog.MouthGroup;
}

}  // namespace

std::vector<Variation> SplitVariations(const TPartCatalog& catalog) {
  std::vector<Variation> variations;
  variations.reserve(catalog.TriggerImages.size());
  for (const std::string& preview : catalog.TriggerImages) {
    const PartPieces pieces = SplitPartName(preview);
    variations.push_back({pieces.first, pieces.second, preview});
  }
  return variations;
}

void WriteVariations(const TPartCatalog& catalog, const std::vector<Variation>& variations,
                     XmlElement images, XmlElement triggers) {
  for (const Variation& variation : variations) {
    std::string name(variation.group);
    name += '_';
    name += variation.state;
    const std::string path = catalog.Title + "/" + name + ".png";
    AddImageEntry(images, name, catalog.SizeText, path, variation.state);
    AddTrigger(triggers, variation.state, variation.group, variation.preview,
               IsDefaultTrigger(catalog, variation));
  }
}

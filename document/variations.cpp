/*
 * Splits each entry of the catalogue's TriggerImages into a Variation once, and then writes an
 * Image entry and a Trigger for each variation from that list, in list order. SplitVariations has
 * to run before both writers. Its Variations are views into the catalogue's own strings, so the
 * catalogue must outlive the list and leave those strings unchanged.
 */
#include "document/variations.h"

#include <algorithm>
#include <string>

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "document/document_elements.h"
#include "document/document_texts.h"

namespace {

bool IsDefaultTrigger(const TPartCatalog& catalog, const Variation& variation) {
  const auto& words = document_texts::DefaultStateWords;
  return std::find(std::begin(words), std::end(words), variation.state()) != std::end(words) &&
         variation.group() != catalog.EyeGroup && variation.group() != catalog.DarkEyeGroup &&
         variation.group() != catalog.MouthGroup;
}

}  // namespace

// name_start_ is the distance from the start of preview to the variation's name. This holds only
// if pieces were split from this same preview string, so that the name view points inside it.
Variation::Variation(std::string_view preview, const PartPieces& pieces)
    : preview_(preview),
      name_start_(static_cast<uint32_t>(VariationNameIn(pieces).data() - preview.data())),
      group_size_(static_cast<uint32_t>(pieces.first.size())),
      state_size_(static_cast<uint32_t>(pieces.second.size())) {}

std::vector<Variation> SplitVariations(const TPartCatalog& catalog) {
  std::vector<Variation> variations;
  variations.reserve(catalog.TriggerImages.size());
  for (const std::string& preview : catalog.TriggerImages) {
    // The pieces come from the catalogue's own string, and the Variation stores views into that
    // string, not into a copy.
    const PartPieces pieces = SplitPartName(preview);
    variations.emplace_back(preview, pieces);
  }
  return variations;
}

void WriteVariationImages(const TPartCatalog& catalog, const std::vector<Variation>& variations,
                          XmlWriter& xml) {
  // Declared outside the loop so that one string is passed for every variation.
  std::string path;
  for (const Variation& variation : variations) {
    AssignVariationLayerPath(path, catalog.Title, variation.group(), variation.state());
    AddImageEntry(xml, variation.name(), catalog.SizeText, path, variation.state());
  }
}

void WriteVariationTriggers(const TPartCatalog& catalog, const std::vector<Variation>& variations,
                            XmlWriter& xml) {
  for (const Variation& variation : variations) {
    // The last argument marks the trigger as a default one or not, by the rule in
    // IsDefaultTrigger.
    AddTrigger(xml, variation.state(), variation.group(), variation.preview(),
               IsDefaultTrigger(catalog, variation));
  }
}

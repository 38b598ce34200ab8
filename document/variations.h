#pragma once

#include <string_view>
#include <vector>

#include "catalog/part_catalog.h"
#include "document/xml_writer.h"

// One entry of TriggerImages, split once: the group and state words of the preview picture, the
// variation's name (group_state) and the picture's whole relative path. The views point into the
// catalogue.
struct Variation {
  std::string_view group;
  std::string_view state;
  std::string_view name;
  std::string_view preview;
};

std::vector<Variation> SplitVariations(const TPartCatalog& catalog);

// Into Images, for every variation in list order: its layer's Image entry (group_state, path
// Title/group_state.png, triggered by the state word).
void WriteVariationImages(const TPartCatalog& catalog, const std::vector<Variation>& variations,
                          XmlWriter& xml);

// Into Triggers, for every variation in list order: its Trigger. The trigger is a default one
// when the state word is one of DefaultStateWords and the group is none of the eye, dark-eye and
// mouth groups, which take their default from the fixed triggers.
void WriteVariationTriggers(const TPartCatalog& catalog, const std::vector<Variation>& variations,
                            XmlWriter& xml);

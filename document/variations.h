#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/part_catalog.h"
#include "catalog/part_name.h"
#include "document/xml_writer.h"

// One entry of TriggerImages, split once: the picture's whole relative path and where in it the
// variation's name (group_state) stands, so that group, state and name are views into the
// catalogue. Thirty-two bytes a variation, as a large folder has many.
class Variation {
 public:
  Variation(std::string_view preview, const PartPieces& pieces);

  std::string_view preview() const { return preview_; }
  std::string_view name() const {
    return preview_.substr(name_start_, size_t{group_size_} + 1 + state_size_);
  }
  std::string_view group() const { return preview_.substr(name_start_, group_size_); }
  std::string_view state() const {
    return preview_.substr(size_t{name_start_} + group_size_ + 1, state_size_);
  }

 private:
  std::string_view preview_;
  uint32_t name_start_;
  uint32_t group_size_;
  uint32_t state_size_;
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
